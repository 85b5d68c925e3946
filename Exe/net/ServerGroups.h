// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The groups a server lists (statusnet/groups/list_all.xml, or the groups of one user), as the
// group picker shows them: the nickname a group timeline is asked by, the full name, and whether
// the signed-in user belongs to it.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct ServerGroup {
  std::u16string nickname;
  std::u16string fullName;
  bool member = false;
};

// The <group> records of a <groups> answer, in its order; none when the document is not
// well-formed or a record lacks its nickname. A group without a full name keeps an empty one.
std::optional<std::vector<ServerGroup>> ParseServerGroups(std::string_view document);

// Marks each group of all that mine (the user's own list) holds, by nickname in any letter case;
// the member flags all already carries stay.
void MarkMemberGroups(std::vector<ServerGroup>& all, const std::vector<ServerGroup>& mine);
