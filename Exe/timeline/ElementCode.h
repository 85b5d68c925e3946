// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The codes that the answer handlers give elements by their local names. A name must match exactly
// (case-sensitive, the whole name); any other name, and the empty one, is None.
#include <cstdint>
#include <string_view>

enum class ElementCode : std::int32_t {
  None = 0,
  CreatedAt = 1,
  Id = 2,
  Text = 3,
  Source = 4,
  ScreenName = 5,
  Name = 6,
  ProfileImageUrl = 7,
  Location = 8,
  Description = 9,
  Url = 10,
  FollowersCount = 11,
  FriendsCount = 12,
  Favorited = 13,
  NextCursor = 14,
  InReplyToStatusId = 15,
  ConversationId = 16,
  Blocking = 17,
};

ElementCode elementCodeOf(std::u16string_view localName);
