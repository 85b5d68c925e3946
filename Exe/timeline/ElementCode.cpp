// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/timeline/ElementCode.h"

#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<std::u16string_view, ElementCode>, 18> kCodes{{
    {u"created_at", ElementCode::CreatedAt},
    {u"id", ElementCode::Id},
    {u"text", ElementCode::Text},
    {u"source", ElementCode::Source},
    {u"screen_name", ElementCode::ScreenName},
    {u"name", ElementCode::Name},
    {u"profile_image_url", ElementCode::ProfileImageUrl},
    {u"location", ElementCode::Location},
    {u"description", ElementCode::Description},
    {u"url", ElementCode::Url},
    {u"followers_count", ElementCode::FollowersCount},
    {u"friends_count", ElementCode::FriendsCount},
    {u"favorited", ElementCode::Favorited},
    {u"next_cursor", ElementCode::NextCursor},
    {u"in_reply_to_status_id", ElementCode::InReplyToStatusId},
    {u"conversation_id", ElementCode::ConversationId},            // statusnet:conversation_id
    {u"statusnet_conversation_id", ElementCode::ConversationId},  // the same in a JSON answer
    {u"blocking", ElementCode::Blocking},                         // statusnet:blocking
}};

}  // namespace

ElementCode elementCodeOf(std::u16string_view localName) {
  // Most names of an answer are not in the table; comparing the length first rejects them cheaply.
  for (const auto& [name, code] : kCodes) {
    // For "user", only "text" and "name" have the same length and are compared in full; neither
    // matches, so the result is None.
    if (name.size() == localName.size() && name == localName) return code;
  }
  return ElementCode::None;
}
