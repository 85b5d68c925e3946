// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a server's list of groups: the records in order with their member flags, a list that
// cannot be read as a whole, and marking the groups of the user's own list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Exe/net/ServerGroups.h"

namespace {

std::string record(const std::string& fields) { return "<group><id>1</id>" + fields + "</group>"; }

TEST(ServerGroups, ReadsEachRecordInOrder) {
  const std::string document =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><groups type=\"array\">" +
      record(
          "<nickname>walkers</nickname><fullname>Walkers \xC3\xA0 pied</fullname>"
          "<member>false</member>") +
      record("<nickname>radio</nickname><fullname/><member>true</member>") + "</groups>";
  const auto groups = ParseServerGroups(document);
  ASSERT_TRUE(groups);
  ASSERT_EQ(groups->size(), 2u);
  EXPECT_EQ((*groups)[0].nickname, u"walkers");
  EXPECT_EQ((*groups)[0].fullName, u"Walkers \u00e0 pied");
  EXPECT_FALSE((*groups)[0].member);
  EXPECT_EQ((*groups)[1].nickname, u"radio");
  EXPECT_EQ((*groups)[1].fullName, u"");
  EXPECT_TRUE((*groups)[1].member);
}

TEST(ServerGroups, AListThatCannotBeReadWholeIsNone) {
  const std::string walkers = record(
      "<nickname>walkers</nickname><fullname>W</fullname>"
      "<member>false</member>");
  const struct {
    const char* what;
    std::string document;
  } cases[] = {
      {"not well-formed", "<groups>" + walkers},
      {"a record without its nickname",
       "<groups>" + record("<fullname>X</fullname><member>true</member>") + walkers + "</groups>"},
      {"an empty nickname", "<groups>" + record("<nickname></nickname>") + "</groups>"},
  };
  for (const auto& c : cases) EXPECT_FALSE(ParseServerGroups(c.document)) << c.what;
  const auto none = ParseServerGroups("<groups type=\"array\"/>");
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->empty());
}

TEST(ServerGroups, TheUsersOwnListMarksGroupsInAnyLetterCase) {
  std::vector<ServerGroup> all = {
      {u"walkers", u"", false}, {u"radio", u"", true}, {u"x", u"", false}};
  MarkMemberGroups(all, {{u"Walkers", u"", false}});
  EXPECT_TRUE(all[0].member);
  EXPECT_TRUE(all[1].member) << "the server's own flag stays";
  EXPECT_FALSE(all[2].member);
}

}  // namespace
