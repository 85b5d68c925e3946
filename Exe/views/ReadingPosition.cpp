// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/views/ReadingPosition.h"

#include <algorithm>

#include "Exe/timeline/StatusItem.h"
#include "Platform/base/Text.h"
#include "Shared/settings/SettingsKey.h"

namespace {

constexpr std::size_t kMaxIdChars = 32;

// The account's own five timelines keep a reading position; the value is named after the kind.
std::u16string_view valueName(TimelineKind kind) {
  return kind >= TimelineKind::Tweets && kind <= TimelineKind::Favorites ? fixedTimelineName(kind)
                                                                          : std::u16string_view();
}

// The user name becomes a key name: one that would name another key is not kept.
bool isKeyName(std::u16string_view userName) {
  return !userName.empty() && userName.size() <= registry::kMaxKeyNameChars &&
         userName.find(u'\\') == std::u16string_view::npos;
}

std::u16string accountPath(std::u16string_view userName) {
  std::u16string path(kSettingsKey);
  path += u"\\Reading\\";
  path += userName;
  return path;
}

bool isDecimal(std::u16string_view id) {
  return !id.empty() &&
         std::all_of(id.begin(), id.end(), [](char16_t c) { return c >= u'0' && c <= u'9'; });
}

std::u16string_view withoutLeadingZeros(std::u16string_view id) {
  while (id.size() > 1 && id.front() == u'0') id.remove_prefix(1);
  return id;
}

}  // namespace

bool IsNewerId(std::u16string_view id, std::u16string_view than) {
  if (!isDecimal(id) || !isDecimal(than)) return false;
  id = withoutLeadingZeros(id);
  than = withoutLeadingZeros(than);
  if (id.size() != than.size()) return id.size() > than.size();
  return id > than;
}

bool ReadingPosition::Kept(TimelineKind kind) { return !valueName(kind).empty(); }

std::map<TimelineKind, std::u16string>& ReadingPosition::positionsOf(std::u16string_view userName) {
  if (loaded_ && account_ == userName) return positions_;
  account_ = std::u16string(userName);
  loaded_ = true;
  positions_.clear();
  unread_.clear();
  RegistryKey key;
  if (!isKeyName(userName) ||
      FAILED(key.open(registry::Root::CurrentUser, accountPath(userName)))) {
    return positions_;
  }
  for (TimelineKind kind : {TimelineKind::Tweets, TimelineKind::Mentions, TimelineKind::DMReceived,
                            TimelineKind::DMSent, TimelineKind::Favorites}) {
    std::u16string id;
    // A damaged value (not an id) counts as none.
    if (SUCCEEDED(key.readString(valueName(kind), id, kMaxIdChars + 1)) && isDecimal(id)) {
      positions_[kind] = std::move(id);
    }
  }
  return positions_;
}

std::u16string ReadingPosition::Seen(std::u16string_view userName, TimelineKind kind) {
  std::lock_guard lock(mutex_);
  const auto& positions = positionsOf(userName);
  const auto found = positions.find(kind);
  return found == positions.end() ? std::u16string() : found->second;
}

bool ReadingPosition::See(std::u16string_view userName, TimelineKind kind, std::u16string_view id) {
  if (!Kept(kind) || !isDecimal(id) || id.size() > kMaxIdChars) return false;
  std::lock_guard lock(mutex_);
  auto& positions = positionsOf(userName);
  std::u16string& held = positions[kind];
  if (!held.empty() && !IsNewerId(id, held)) return false;
  held = std::u16string(id);
  // A position that cannot be kept still holds for this run.
  RegistryKey key;
  if (isKeyName(userName) &&
      SUCCEEDED(key.create(registry::Root::CurrentUser, accountPath(userName)))) {
    key.writeString(valueName(kind), held);
  }
  return true;
}

std::int32_t ReadingPosition::Unread(TimelineKind kind) const {
  std::lock_guard lock(mutex_);
  const auto found = unread_.find(kind);
  return found == unread_.end() ? 0 : found->second;
}

void ReadingPosition::SetUnread(TimelineKind kind, std::int32_t count) {
  std::lock_guard lock(mutex_);
  unread_[kind] = count;
}

std::int32_t ReadingPosition::CountUnread(TimelineKind kind,
                                          const std::vector<std::shared_ptr<StatusItem>>& entries,
                                          std::u16string_view seen, std::u16string_view self) {
  if (seen.empty() || kind == TimelineKind::DMSent) return 0;
  std::int32_t count = 0;
  for (const auto& entry : entries) {
    if (!entry || entry->hidden() || !IsNewerId(entry->id(), seen)) continue;
    if (!self.empty() && text::equalsIgnoreCase(entry->screenName(), self)) continue;
    ++count;
  }
  return count;
}
