// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/net/ServerGroups.h"

#include <algorithm>

#include "Platform/base/Text.h"
#include "Platform/xml/ElementText.h"

namespace {

// Longer texts are cut: a nickname is at most 64 characters and a full name far less.
constexpr std::size_t kMaxField = 255;

bool sameName(std::u16string_view a, std::u16string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char16_t x, char16_t y) {
    return text::toLowerInvariant(x) == text::toLowerInvariant(y);
  });
}

}  // namespace

std::optional<std::vector<ServerGroup>> ParseServerGroups(std::string_view document) {
  // The fields come as lists by path, which line up record by record when every record has
  // each field; a list that does not line up is left out rather than shown against the wrong group.
  const auto nicknames =
      sax::ElementTextsAt(document, {u"groups", u"group", u"nickname"}, kMaxField);
  const auto fullNames =
      sax::ElementTextsAt(document, {u"groups", u"group", u"fullname"}, kMaxField);
  const auto members = sax::ElementTextsAt(document, {u"groups", u"group", u"member"}, kMaxField);
  const auto ids = sax::ElementTextsAt(document, {u"groups", u"group", u"id"}, kMaxField);
  if (!nicknames || !fullNames || !members || !ids) return std::nullopt;
  // A record without its nickname could not be opened, and would shift the names of the others.
  if (nicknames->size() != ids->size()) return std::nullopt;
  const bool fullNamesLineUp = fullNames->size() == nicknames->size();
  const bool membersLineUp = members->size() == nicknames->size();
  std::vector<ServerGroup> groups;
  for (std::size_t i = 0; i < nicknames->size(); ++i) {
    if ((*nicknames)[i].empty()) return std::nullopt;
    groups.push_back({.nickname = (*nicknames)[i],
                      .fullName = fullNamesLineUp ? (*fullNames)[i] : std::u16string(),
                      .member = membersLineUp && (*members)[i] == u"true"});
  }
  return groups;
}

void MarkMemberGroups(std::vector<ServerGroup>& all, const std::vector<ServerGroup>& mine) {
  for (ServerGroup& group : all) {
    group.member = group.member || std::any_of(mine.begin(), mine.end(), [&](const ServerGroup& m) {
                     return sameName(m.nickname, group.nickname);
                   });
  }
}
