// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/timeline/TimelineStore.h"

#include "Exe/timeline/AnswerEntryRemoval.h"

TimelineStore::TimelineStore(TimelineKind kind, const MentionSource* mentions)
    : kind_(kind), mentions_(mentions) {}

TimelineStore::TimelineStore(TimelineKind kind, TimelineSource* source)
    : kind_(kind), mentions_(source), source_(source) {}

TimelineStore::~TimelineStore() { empty(true); }

std::shared_ptr<StatusItem> TimelineStore::entryAt(std::size_t index) const {
  return index < items_.size() ? items_[index] : nullptr;
}

HRESULT TimelineStore::setScreenName(const char16_t* name) {
  if (kind_ != TimelineKind::UserTimeline) return E_FAIL;
  if (!name) return E_INVALIDARG;
  screenName_.emplace(name);
  return S_OK;
}

HRESULT TimelineStore::forgetEntry(const StatusItem& entry) {
  if (cacheFilePath_.empty()) return S_FALSE;
  return RemoveAnswerEntry(cacheFilePath_, entryElement(), entry.id());
}

void TimelineStore::empty(bool destroyEntries) {
  if (destroyEntries) {
    items_.clear();
    // With no valid last fetch, the next fetch is due and replacing, even when not forced.
    lastFetch_ = DateTime{};
    refreshFailure_ = Failure::None;
  }
  sinceId_.reset();
  parse_.current.reset();
  parsedCount_ = 0;
}
