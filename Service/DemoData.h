// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "Service/Store.h"

namespace quorbit::service {

inline constexpr int kDefaultStatusCount = 150;
inline constexpr int kMaxStatusCount = 20000;
inline constexpr int kDefaultReaderCount = 25;
inline constexpr int kMaxReaderCount = 1000;

// Fills an empty store with the demo world: a signed-in demo user and friends with display names,
// locations and descriptions, `statusCount` statuses over the last three days (links, mentions,
// photo links, replies, native retweets, text with "<", ">" and "&"), direct messages both ways,
// favorites, friends and followers lists longer than a page, and demo photos. Readers beyond the
// first 25 all follow the demo user, for followers lists of more than 100.
//
// Every seeded account gets the demo password. `password` empty means the documented default,
// which is kept here only as a salted hash.
bool seedDemoData(Store& store, const std::string& base, const std::string& password, int64_t now,
                  int statusCount = kDefaultStatusCount, int readerCount = kDefaultReaderCount);

// The source text the service stores for a posting application ("quorbit" and none included).
std::string sourceFor(const std::string& application, const std::string& base);

}  // namespace quorbit::service
