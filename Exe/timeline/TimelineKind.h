// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The timelines a store can hold. The owner sets the kind when it makes the store.
#include <cstdint>
#include <string_view>

enum class TimelineKind : std::int32_t {
  None = 0,
  Tweets = 1,  // the friends timeline
  Mentions = 2,
  DMReceived = 3,
  DMSent = 4,
  Favorites = 5,
  UserTimeline = 6,  // one user's statuses
  Conversation = 7,  // the thread of one status, oldest first
  // The timelines a server may answer beyond those of every server; each has a key but the
  // first two.
  Public = 8,   // the server's own users
  Network = 9,  // every site the server hears of
  Tag = 10,     // the statuses with one hashtag; key: the tag without its "#"
  Group = 11,   // the statuses addressed to one group; key: its nickname or id, without "!"
  Search = 12,  // the statuses that hold the words of the key
};

// Whether a kind is one of those a server may not answer at all.
constexpr bool isBrowseKind(TimelineKind kind) {
  return kind >= TimelineKind::Public && kind <= TimelineKind::Search;
}
// Whether a kind's store needs a key before it can fetch.
constexpr bool hasTimelineKey(TimelineKind kind) {
  return kind >= TimelineKind::Tag && kind <= TimelineKind::Search;
}

// The fixed name of a timeline that needs neither a key nor a user: its cache file's name, and for
// the account's own five timelines the name its reading position is kept under. Empty for the
// others.
constexpr std::u16string_view fixedTimelineName(TimelineKind kind) {
  switch (kind) {
    case TimelineKind::Tweets:
      return u"Tweets";
    case TimelineKind::Mentions:
      return u"Mentions";
    case TimelineKind::DMReceived:
      return u"DMReceived";
    case TimelineKind::DMSent:
      return u"DMSent";
    case TimelineKind::Favorites:
      return u"Favorites";
    case TimelineKind::Public:
      return u"Public";
    case TimelineKind::Network:
      return u"Network";
    default:
      return {};
  }
}
