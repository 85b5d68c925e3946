// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Decides whether a status is muted. Made once from a set of mutes and then only read, so that
// the list on the user-interface thread and a check worker can share one without a lock.
//
// A status is muted when its author is a muted user (or, for a retweet, the retweeted status's
// author is), its text holds a muted word or phrase as whole words or a muted hashtag, or its
// source is a muted program. Words, phrases and tags compare without letter case or accents; names
// and programs without letter case. The signed-in user's own statuses are never muted.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "Exe/timeline/MuteKind.h"
#include "Exe/timeline/TimelineKind.h"

class StatusItem;

class MuteFilter {
 public:
  using Values = std::array<std::vector<std::u16string>, kMuteKinds.size()>;

  MuteFilter() = default;
  // values: the mutes of each kind, indexed by the kind's number, as the user wrote them. self:
  // the signed-in user's screen name.
  MuteFilter(const Values& values, std::u16string self);

  bool empty() const;
  // exemptUser: a screen name whose user mute does not apply (the user whose own timeline the
  // list shows, asked for by name).
  bool Mutes(const StatusItem& status, std::u16string_view exemptUser = {}) const;

 private:
  bool mutesUser(std::u16string_view screenName, std::u16string_view exemptUser) const;
  bool mutesText(std::u16string_view text) const;

  std::u16string self_;
  std::vector<std::u16string> users_;
  std::vector<std::vector<std::u16string>> phrases_;  // each phrase as its folded words
  std::vector<std::u16string> tags_;                  // folded
  std::vector<std::u16string> programs_;
};

// Whether status gets no row and no alert in a timeline of kind: direct messages are never muted,
// and in one user's timeline (timelineUser, asked for by name) that user's own mute does not apply.
bool mutedIn(const MuteFilter& filter, const StatusItem& status, TimelineKind kind,
             std::u16string_view timelineUser);

// The screen name a retweet's text names in its classic form "RT @name: ..." (or "RT @name ...");
// empty for any other text.
std::u16string_view classicRetweetAuthor(std::u16string_view text);
