// SPDX-License-Identifier: GPL-3.0-or-later
// The older pages of a timeline store: the entries below the oldest held, asked for by the id
// just under it and appended, in the store and in its saved answer.
#include <algorithm>
#include <filesystem>

#include "Exe/timeline/AnswerEntryAppend.h"
#include "Exe/timeline/TimelineStore.h"
#include "Platform/base/Text.h"

namespace {

bool isDecimalId(std::u16string_view id) {
  return !id.empty() && id.size() <= 19 &&
         std::all_of(id.begin(), id.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

// The decimal id one below id; empty when id is 0 (nothing can be older).
std::u16string oneBelow(std::u16string_view id) {
  std::u16string below(id);
  std::size_t at = below.size();
  while (at > 0 && below[at - 1] == u'0') below[--at] = u'9';
  if (at == 0) return {};
  --below[at - 1];
  const std::size_t first = below.find_first_not_of(u'0');
  return first == std::u16string::npos ? std::u16string() : below.substr(first);
}

void removeFile(const std::u16string& path) {
  std::error_code error;
  std::filesystem::remove(std::filesystem::path(text::toUtf8(path)), error);
}

}  // namespace

HRESULT TimelineSource::requestOlder(TimelineKind, OptionalText, std::u16string_view,
                                     std::u16string_view) {
  return E_NOTIMPL;
}

bool TimelineStore::takesOlderPages() const {
  switch (kind_) {
    case TimelineKind::Tweets:
    case TimelineKind::Mentions:
    case TimelineKind::DMReceived:
    case TimelineKind::DMSent:
    case TimelineKind::UserTimeline:
      return true;
    default:
      return false;
  }
}

HRESULT TimelineStore::fetchOlder() {
  parsedCount_ = 0;
  if (!source_ || !takesOlderPages()) return E_FAIL;
  if (items_.empty() || cacheFilePath_.empty() || olderExhausted_) return S_FALSE;
  const std::u16string& oldest = items_.back()->id();
  if (!isDecimalId(oldest)) return E_FAIL;
  const std::u16string maxId = oneBelow(oldest);
  if (maxId.empty()) {
    olderExhausted_ = true;
    return S_FALSE;
  }
  // The page has its own file beside the answer, which takes the page's entries once it parsed.
  std::u16string path = cacheFilePath_;
  path.insert(path.size() - 4, u"_Older");
  const std::optional<std::u16string_view> screenName =
      screenName_ ? std::optional<std::u16string_view>(*screenName_) : std::nullopt;
  const HRESULT requested = source_->requestOlder(kind_, screenName, path, maxId);
  if (FAILED(requested)) {
    refreshFailure_ = requested == E_ACCESSDENIED ? Failure::Refused
                      : requested == E_UNEXPECTED ? Failure::ServerError
                                                  : Failure::Unreachable;
    return E_FAIL;
  }
  appendMode_ = true;
  const HRESULT hr = parseHeld(path);
  appendMode_ = false;
  if (FAILED(hr)) {
    refreshFailure_ = Failure::Unreadable;
    removeFile(path);
    return E_FAIL;
  }
  refreshFailure_ = Failure::None;
  if (parsedCount_ == 0) {
    olderExhausted_ = true;
    removeFile(path);
    return S_FALSE;
  }
  // A saved answer that cannot take the page still leaves the page in the store.
  AppendAnswerEntries(cacheFilePath_, path);
  removeFile(path);
  return S_OK;
}
