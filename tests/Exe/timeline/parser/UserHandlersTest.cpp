// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "Exe/timeline/UserList.h"
#include "Exe/timeline/UserProfile.h"
#include "ParserTestSupport.h"

namespace {

using parsertest::dateText;
using parsertest::parse;

// A latest status nested in a user, itself a retweet whose user has other names and counts.
const std::string kNestedRetweet =
    "<status><created_at>Thu May 27 16:44:43 +0000 2010</created_at><id>14846078418</id>"
    "<text>RT @other: hello</text><source>web</source>"
    "<retweeted_status><created_at>Mon Jan 04 10:00:00 +0000 2010</created_at><id>1</id>"
    "<user><id>7</id><name>Other Name</name><screen_name>other</screen_name>"
    "<location>Elsewhere</location><description>other text</description><url>http://o</url>"
    "<profile_image_url>http://o/o_normal.png</profile_image_url>"
    "<followers_count>5</followers_count><friends_count>6</friends_count>"
    "<created_at>Sun Jan 01 00:00:00 +0000 2006</created_at></user></retweeted_status>"
    "<user><screen_name>own</screen_name><name>Wrong</name></user></status>";

TEST(SingleUserHandler, ReadsTheUsersOwnFieldsOnly) {
  // The two counts test the number reading: "100+" stops at the first character that is no digit
  // and gives 100, and 99999999999 doesn't fit an int and is held at INT_MAX. The element with a
  // namespace prefix has no matching field and must do no harm.
  const std::string doc =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><user xmlns:statusnet=\"x\"><id>930061</id>"
      "<name>Gina &amp; Co</name><screen_name>gina</screen_name>"
      "<location>iPhone: 37.80,-122.44</location><description>Writes.</description>"
      "<profile_image_url>http://img/g_normal.png</profile_image_url><url>http://g.example</url>"
      "<followers_count>100+</followers_count><friends_count>99999999999</friends_count>"
      "<created_at>Sun Mar 11 15:48:35 +0000 2007</created_at><statusnet:blocking>false"
      "</statusnet:blocking>" +
      kNestedRetweet + "</user>";
  UserProfile profile;
  ASSERT_EQ(parse(profile, doc), S_OK);
  // The nested status comes last and has two more screen names, "other" and "own"; neither may
  // replace this one.
  EXPECT_EQ(profile.screenName(), u"gina");
  EXPECT_EQ(profile.name(), u"Gina & Co");
  // The prefix is removed on the way through the parser as well, not just when the setter is
  // called directly.
  EXPECT_EQ(profile.location(), u"37.80,-122.44");
  EXPECT_EQ(profile.description(), u"Writes.");
  EXPECT_EQ(profile.url(), u"http://g.example");
  EXPECT_EQ(profile.profileImageUrl(), u"http://img/g_normal.png");
  EXPECT_EQ(profile.followersCount(), 100);
  EXPECT_EQ(profile.friendsCount(), INT_MAX);
  EXPECT_EQ(dateText(profile.createdAt()), "2007-03-11 15:48:35");
  EXPECT_EQ(profile.id(), u"");  // a profile keeps no identifier
  EXPECT_EQ(profile.followState(), FollowState::NotFollowing);
}

TEST(SingleUserHandler, NestedStatusDateStandsInOnlyForAMissingOwnDate) {
  struct Case {
    const char* name;
    std::string inside;
    const char* createdAt;
  };
  const std::string own = "<created_at>Sun Mar 11 15:48:35 +0000 2007</created_at>";
  // The nested input has three dates. The one that may stand in is the latest status's,
  // 2010-05-27, not that of the retweeted status (2010-01-04) or of its user (2006-01-01). The
  // user's own date wins whether it comes before or after the status.
  const Case cases[] = {
      {"no own date", "<screen_name>a</screen_name>" + kNestedRetweet, "2010-05-27 16:44:43"},
      {"own date first", own + kNestedRetweet, "2007-03-11 15:48:35"},
      {"own date after the status", kNestedRetweet + own, "2007-03-11 15:48:35"},
      {"no date anywhere", "<screen_name>a</screen_name>", "invalid"},
  };
  for (const Case& c : cases) {
    UserProfile profile;
    ASSERT_EQ(parse(profile, "<user>" + c.inside + "</user>"), S_OK) << c.name;
    EXPECT_EQ(dateText(profile.createdAt()), c.createdAt) << c.name;
  }
}

TEST(SingleUserHandler, MalformedOwnDateFailsTheParse) {
  UserProfile profile;
  // The year "20x7" can't be read as a date. This stops the parse with an error instead of leaving
  // the date blank and going on.
  EXPECT_EQ(parse(profile,
                  "<user><screen_name>a</screen_name>"
                  "<created_at>Sun Mar 11 15:48:35 +0000 20x7</created_at></user>"),
            E_FAIL);
  // Fields read before the failure stay in the profile, so a caller must look at the result before
  // using it.
  EXPECT_EQ(profile.screenName(), u"a");
  EXPECT_FALSE(profile.createdAt().valid());
}

// One list user whose name, screen name and image address come from the given name: "bob" gives
// "bob Example" and "bob_normal.png". It also has the fields that a list entry drops, so their
// absence later means something. The extra markup goes in as the last child.
std::string listEntry(const std::string& name, const std::string& extra = "") {
  return "<user><id>3</id><name>" + name + " Example</name><screen_name>" + name +
         "</screen_name><location>iPhone: 1.5,2.5</location><description>d</description>"
         "<url>http://u</url><profile_image_url>http://img/" +
         name +
         "_normal.png</profile_image_url><followers_count>12</followers_count>"
         "<friends_count>34</friends_count>"
         "<created_at>Tue Dec 22 01:30:11 +0000 2026</created_at>" +
         extra + "</user>";
}

TEST(UserListHandler, ReadsEachEntryAndTheCursor) {
  // Just bob has the nested status; carol follows him to show that reading picks up correctly
  // after it.
  const std::string doc = "<users_list><users type=\"array\">" + listEntry("bob", kNestedRetweet) +
                          listEntry("carol") +
                          "</users><next_cursor>1344705575776646761</next_cursor>"
                          "<previous_cursor>0</previous_cursor></users_list>";
  UserList list;
  ASSERT_EQ(parse(list, doc), S_OK);
  ASSERT_EQ(list.count(), 2u);
  auto bob = list.userAt(0);
  EXPECT_EQ(bob->screenName(), u"bob");  // the retweeted user inside bob's status changes nothing
  EXPECT_EQ(bob->name(), u"bob Example");
  EXPECT_EQ(bob->location(), u"1.5,2.5");
  EXPECT_EQ(bob->profileImageUrl(), u"http://img/bob_normal.png");
  EXPECT_EQ(bob->followersCount(), 12);
  // A list entry keeps no friends count, description, address, date or identifier.
  EXPECT_EQ(bob->friendsCount(), 0);
  EXPECT_EQ(bob->description(), u"");
  EXPECT_EQ(bob->url(), u"");
  EXPECT_FALSE(bob->createdAt().valid());
  EXPECT_EQ(bob->id(), u"");
  EXPECT_EQ(list.userAt(1)->screenName(), u"carol");
  // An index past the end gives a null pointer, so a caller can test for it.
  EXPECT_EQ(list.userAt(2), nullptr);
  // The cursor is kept as text, exactly as it was sent.
  EXPECT_EQ(list.nextCursor(), u"1344705575776646761");
  EXPECT_TRUE(list.hasNextPage());

  // The list drops its records and its cursor; bob lives on through the shared pointer held here.
  list.clear();
  EXPECT_EQ(list.count(), 0u);
  EXPECT_EQ(list.nextCursor(), u"");
  EXPECT_EQ(bob->screenName(), u"bob");  // still valid for a row that shows it
}

// An answer with a cursor pages by cursor; one without comes from a server that pages by number,
// where only a full page can have another after it.
TEST(UserListHandler, NextPageByCursorOrByNumber) {
  struct Case {
    const char* tail;
    int users;
    UserPage held;
    bool more;
    UserPage next;
  };
  // With a cursor, "0" means the end and any other value here that isn't empty means more, however
  // few users came; its page number is 0. Without one, the next number is the held page plus one,
  // an unset page counting as the first: held 2 gives 3. There 100 users mean more and 99 don't,
  // yet the next number is still filled in, so hasNextPage() must be asked first.
  const Case cases[] = {
      {"<next_cursor>0</next_cursor>", 1, {}, false, {u"0", 0}},
      {"<next_cursor></next_cursor>", 1, {}, false, {}},
      {"<next_cursor>-1</next_cursor>", 1, {}, true, {u"-1", 0}},
      {"<next_cursor>42</next_cursor>", 100, {}, true, {u"42", 0}},
      {"<next_cursor>0</next_cursor>", 100, {}, false, {u"0", 0}},  // the last page of 100
      {"", 1, {}, false, {u"", 2}},
      {"", 99, {}, false, {u"", 2}},
      {"", 100, {}, true, {u"", 2}},
      {"", 100, {u"", 2}, true, {u"", 3}},
      {"", 100, {u"", 1}, true, {u"", 2}},  // page 1 asked by number is the first page
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tail) + " " + std::to_string(c.users));
    std::string entries;
    // Names run from "u0" up, so the entries of a page differ.
    for (int i = 0; i < c.users; ++i) entries += listEntry("u" + std::to_string(i));
    UserList list;
    // Must come before the parse: an answer without a cursor says nothing about its own number, so
    // the next page is counted from the one set here.
    list.clear(c.held);
    ASSERT_EQ(parse(list, "<users_list><users>" + entries + "</users>" + c.tail + "</users_list>"),
              S_OK);
    ASSERT_EQ(list.count(), static_cast<std::size_t>(c.users));
    EXPECT_EQ(list.hasNextPage(), c.more);
    EXPECT_EQ(list.nextPage().cursor, c.next.cursor);
    EXPECT_EQ(list.nextPage().number, c.next.number);
  }
}

TEST(UserListHandler, UserDirectlyInsideAnEntryFailsThePage) {
  UserList list;
  // Entry "a" is complete. Entry "b" is still open when the user "c" starts inside it, and this
  // makes the parse fail.
  const std::string doc = "<users>" + listEntry("a") + "<user><screen_name>b</screen_name>" +
                          listEntry("c") + "</user></users>";
  EXPECT_EQ(parse(list, doc), E_FAIL);
  // Neither the open entry nor the one inside it is added; the entry finished earlier stays.
  ASSERT_EQ(list.count(), 1u);
  EXPECT_EQ(list.userAt(0)->screenName(), u"a");

  // The failed entry is not carried into the next page.
  list.clear();
  // The same list object is used again, so anything left over from "b" would show up as a second
  // entry or as a wrong name.
  ASSERT_EQ(parse(list, "<users>" + listEntry("d") + "</users>"), S_OK);
  ASSERT_EQ(list.count(), 1u);
  EXPECT_EQ(list.userAt(0)->screenName(), u"d");
}

}  // namespace
