// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The timelines a store can hold. The owner sets the kind when it makes the store.
#include <cstdint>

enum class TimelineKind : std::int32_t {
  None = 0,
  Tweets = 1,  // the friends timeline
  Mentions = 2,
  DMReceived = 3,
  DMSent = 4,
  Favorites = 5,
  UserTimeline = 6,  // one user's statuses
  Conversation = 7,  // the thread of one status, oldest first
};
