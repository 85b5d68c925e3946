// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the user is in each timeline: the id of the newest entry seen in it (the top row that was
// on screen, or the selected row), per account, and how many newer entries others wrote. The
// positions live in the settings under "<settings key>\Reading\<user name>", one string value per
// timeline, so that a restart opens each list where the user left it; the counts live in memory.
//
// Thread-safe: the user-interface thread moves the positions, a background check reads them and
// sets the counts of the timelines it fetched.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "Exe/timeline/TimelineKind.h"
#include "Platform/base/Result.h"

class StatusItem;

// Whether decimal id is newer (greater) than decimal than; false when either is not decimal.
bool IsNewerId(std::u16string_view id, std::u16string_view than);

class ReadingPosition {
 public:
  // The timelines that keep a position: the main window's five.
  static bool Kept(TimelineKind kind);

  // The newest id seen in kind by userName; empty when none was kept.
  std::u16string Seen(std::u16string_view userName, TimelineKind kind);
  // Moves the position of kind forward to id when id is newer than it (or none was kept) and
  // keeps it in the settings. True when it moved.
  bool See(std::u16string_view userName, TimelineKind kind, std::u16string_view id);

  // The entries of others newer than the position, as last counted for kind.
  std::int32_t Unread(TimelineKind kind) const;
  void SetUnread(TimelineKind kind, std::int32_t count);

  // What of entries the user has not seen: those newer than seen, written by anyone but self.
  // Without a position nothing counts (the user has not started reading), and the user's own sent
  // messages are never unread.
  static std::int32_t CountUnread(TimelineKind kind,
                                  const std::vector<std::shared_ptr<StatusItem>>& entries,
                                  std::u16string_view seen, std::u16string_view self);

 private:
  // The positions read or moved for the account named userName; loads them on a change of account.
  std::map<TimelineKind, std::u16string>& positionsOf(std::u16string_view userName);

  mutable std::mutex mutex_;
  std::u16string account_;
  bool loaded_ = false;
  std::map<TimelineKind, std::u16string> positions_;
  std::map<TimelineKind, std::int32_t> unread_;
};
