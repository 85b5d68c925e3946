// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace quorbit::service {

// A user as the answers show it; the counts and the follow flag are filled for one viewer.
struct User {
  int64_t id = 0;
  std::string screenName;
  std::string name;
  std::string location;
  std::string description;
  std::string url;
  int64_t createdAt = 0;  // seconds since 1970, UTC
  int64_t followersCount = 0;
  int64_t friendsCount = 0;
  int64_t statusesCount = 0;
  int64_t favouritesCount = 0;
  bool following = false;  // the viewer follows this user
  bool blocking = false;   // the viewer blocks this user
};

struct Status {
  int64_t id = 0;
  int64_t userId = 0;
  std::string text;    // as posted, never escaped
  std::string source;  // plain name or an HTML link to the posting application
  int64_t createdAt = 0;
  std::optional<int64_t> inReplyToStatusId;
  std::optional<int64_t> inReplyToUserId;
  std::string inReplyToScreenName;
  std::optional<int64_t> retweetOf;
  int64_t conversationId = 0;  // the first status of its thread
  std::optional<double> latitude;
  std::optional<double> longitude;
  bool favorited = false;  // by the viewer
  bool retweeted = false;  // by the viewer
  int64_t retweetCount = 0;
};

struct DirectMessage {
  int64_t id = 0;
  int64_t senderId = 0;
  int64_t recipientId = 0;
  std::string text;
  int64_t createdAt = 0;
};

// A group as the answers show it; memberCount and member (the viewer is one) for one viewer.
struct Group {
  int64_t id = 0;
  std::string nickname;
  std::string fullname;
  std::string description;
  int64_t createdAt = 0;
  int64_t memberCount = 0;
  bool member = false;
};

// The window of a timeline request: at most `count` entries, newer than `sinceId`, not newer
// than `maxId`.
struct TimelineQuery {
  int count = 20;
  int64_t sinceId = 0;
  std::optional<int64_t> maxId;
};

}  // namespace quorbit::service
