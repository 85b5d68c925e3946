// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "tests/Service/ServiceHarness.h"

namespace quorbit::service::test {
namespace {

// One process serves the whole suite and starts before the first test; each test gets its own
// client.
class ReadAnswers : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { service_ = new ServiceProcess(); }
  static void TearDownTestSuite() {
    delete service_;
    service_ = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(service_->running()) << service_->errors(); }

  // The checks here are EXPECT and not ASSERT, because googletest allows ASSERT only in functions
  // that return void. A failed check therefore does not stop the test, and the result may be null:
  // callers assert it before they use it.
  std::unique_ptr<XmlNode> fetch(const std::string& path, long expectedStatus = 200) {
    HttpReply reply = http_.getAs(*service_, path);
    EXPECT_EQ(reply.curlCode, 0) << path;
    EXPECT_EQ(reply.status, expectedStatus) << path << "\n" << reply.body;
    auto doc = parseXml(reply.body);
    EXPECT_TRUE(doc) << path << " is not well-formed:\n" << reply.body;
    return doc;
  }

  // Ids stay strings in document order, so two lists are equal only if they hold the same entries
  // in the same order.
  static std::vector<std::string> ids(const XmlNode& list, const std::string& entry) {
    std::vector<std::string> out;
    for (const XmlNode* e : list.all(entry)) out.push_back(e->childText("id"));
    return out;
  }

  static ServiceProcess* service_;
  HttpClient http_;
};

ServiceProcess* ReadAnswers::service_ = nullptr;

TEST_F(ReadAnswers, EveryReadRequestAnswersWithItsRootAndEntries) {
  struct Case {
    const char* path;
    const char* root;
    const char* entry;
    size_t atLeast;
  };
  // The last column is a lower bound on the entries directly below the root. For the two
  // users_list rows the entry is the one "users" container, not the single users in it, and for
  // users/show it is the latest status of the user.
  const Case cases[] = {
      {"statuses/friends_timeline.xml?count=20", "statuses", "status", 20},
      {"statuses/mentions.xml?count=20", "statuses", "status", 10},
      {"statuses/replies.xml?count=20", "statuses", "status", 10},
      {"direct_messages.xml?count=20", "direct-messages", "direct_message", 5},
      {"direct_messages/sent.xml?count=20", "direct-messages", "direct_message", 5},
      {"favorites.xml", "statuses", "status", 5},
      {"statuses/user_timeline.xml?count=20&screen_name=alice", "statuses", "status", 10},
      {"statuses/friends.xml?screen_name=demo&cursor=-1", "users_list", "users", 1},
      {"statuses/followers.xml?screen_name=demo&cursor=-1", "users_list", "users", 1},
      {"users/show.xml?screen_name=bob", "user", "status", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    HttpReply reply = http_.getAs(*service_, c.path);
    EXPECT_EQ(reply.headers["content-type"], "application/xml; charset=utf-8");
    auto doc = parseXml(reply.body);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->name, c.root);
    EXPECT_GE(doc->all(c.entry).size(), c.atLeast);
    EXPECT_EQ(reply.body.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", 0), 0u);
  }
}

TEST_F(ReadAnswers, StatusHasTheServiceFieldOrderDateFormAndSourceLink) {
  auto doc = fetch("statuses/user_timeline.xml?count=50&screen_name=bob");
  ASSERT_TRUE(doc);
  const XmlNode* plain = nullptr;
  for (const XmlNode* s : doc->all("status")) {
    // Retweets are passed over, since their extra child would break the exact field list below.
    // The loop does not stop at a match, so the last plain status is the one examined.
    if (!s->child("retweeted_status")) plain = s;
  }
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->childNames(),
            (std::vector<std::string>{"created_at", "id", "text", "source", "truncated",
                                      "in_reply_to_status_id", "in_reply_to_user_id", "favorited",
                                      "in_reply_to_screen_name", "retweet_count", "retweeted",
                                      "user", "geo", "coordinates", "place", "contributors"}));
  // The names of the days are listed, but a month is only checked for its shape: one capital and
  // two small letters.
  const std::regex date(
      R"((Mon|Tue|Wed|Thu|Fri|Sat|Sun) [A-Z][a-z]{2} \d{2} \d{2}:\d{2}:\d{2} \+0000 \d{4})");
  EXPECT_TRUE(std::regex_match(plain->childText("created_at"), date))
      << plain->childText("created_at");
  const XmlNode* user = plain->child("user");
  ASSERT_TRUE(user);
  EXPECT_TRUE(std::regex_match(user->childText("created_at"), date));
  EXPECT_EQ(user->childText("profile_image_url"), service_->url("avatars/bob_normal.png"));
  EXPECT_EQ(user->childText("location"), "San Francisco, CA");

  // Sources that name an application arrive as an escaped link, as the service sent them.
  HttpReply raw = http_.getAs(*service_, "statuses/friends_timeline.xml?count=50");
  EXPECT_NE(raw.body.find("<source>&lt;a href=&quot;http://www.tweetdeck.com&quot; "
                          "rel=&quot;nofollow&quot;&gt;TweetDeck&lt;/a&gt;</source>"),
            std::string::npos);
}

TEST_F(ReadAnswers, LessAndGreaterInTextAreEscapedTwiceAmpersandOnce) {
  HttpReply reply = http_.getAs(*service_, "favorites.xml");
  // A '<' in the text is first turned into "&lt;", and writing the XML escapes its '&' again,
  // which gives "&amp;lt;" in the raw body. A plain '&' goes through the second step only and
  // gives "&amp;".
  EXPECT_NE(reply.body.find("Maths &amp; markup: 1 &amp;lt; 2 and 3 &amp;gt; 2"), std::string::npos)
      << reply.body.substr(0, 2000);
  auto doc = parseXml(reply.body);
  ASSERT_TRUE(doc);
  bool found = false;
  for (const XmlNode* s : doc->all("status")) {
    // Parsing takes off one layer: "&lt;" is still in the text, while the ampersand is plain
    // again.
    if (s->childText("text").rfind("Maths & markup: 1 &lt; 2 and 3 &gt; 2 & &lt;b&gt;", 0) == 0) {
      found = true;
      EXPECT_EQ(s->childText("favorited"), "true");
    }
  }
  EXPECT_TRUE(found);
  auto dms = fetch("direct_messages.xml?count=200");
  ASSERT_TRUE(dms);
  found = false;
  for (const XmlNode* m : dms->all("direct_message")) {
    found = found || m->childText("text") == "Lunch at noon? Bring &lt;the&gt; docs & stuff";
  }
  EXPECT_TRUE(found);
}

TEST_F(ReadAnswers, NativeRetweetCarriesItsOriginalBeforeTheUser) {
  auto doc = fetch("statuses/friends_timeline.xml?count=200");
  ASSERT_TRUE(doc);
  int retweets = 0;
  for (const XmlNode* s : doc->all("status")) {
    const XmlNode* original = s->child("retweeted_status");
    // Ordinary statuses are skipped; the count after the loop makes sure that the checks below ran
    // at least three times.
    if (!original) continue;
    ++retweets;
    auto names = s->childNames();
    auto at = [&](const char* n) {
      return std::find(names.begin(), names.end(), n) - names.begin();
    };
    // The original has a user of its own, so a reader that takes the first <user> it meets would
    // find the wrong one if the order changed.
    EXPECT_LT(at("retweeted_status"), at("user"));
    ASSERT_TRUE(original->child("user"));
    std::string author = original->child("user")->childText("screen_name");
    EXPECT_EQ(s->childText("text").rfind("RT @" + author + ": ", 0), 0u) << s->childText("text");
    // The retweet is an entry with its own id and not a copy of the original under the same one.
    EXPECT_NE(original->childText("id"), s->childText("id"));
    EXPECT_GE(std::stoll(original->childText("retweet_count")), 1);
  }
  EXPECT_GE(retweets, 3);
}

TEST_F(ReadAnswers, DirectMessagesNameSenderAndRecipientInTheirOrder) {
  for (bool sent : {false, true}) {
    auto doc = fetch(sent ? "direct_messages/sent.xml?count=20" : "direct_messages.xml?count=20");
    ASSERT_TRUE(doc);
    for (const XmlNode* m : doc->all("direct_message")) {
      EXPECT_EQ(m->childNames(),
                (std::vector<std::string>{"id", "sender_id", "text", "recipient_id", "created_at",
                                          "sender_screen_name", "recipient_screen_name", "sender",
                                          "recipient"}));
      // The demo account is the sender in the sent list and the recipient in the other, so the two
      // roles swap with the list.
      std::string me = sent ? m->child("sender")->childText("screen_name")
                            : m->child("recipient")->childText("screen_name");
      std::string other = sent ? m->child("recipient")->childText("screen_name")
                               : m->child("sender")->childText("screen_name");
      EXPECT_EQ(me, "demo");
      EXPECT_NE(other, "demo");
    }
  }
}

TEST_F(ReadAnswers, WrongOrMissingCredentialsGet401WithTheErrorForm) {
  struct Case {
    const char* name;
    std::optional<std::pair<std::string, std::string>> credentials;
  };
  // The third row pairs the right password with an unknown name, so the password alone must not be
  // enough.
  const Case cases[] = {
      {"none", std::nullopt},
      {"wrong password", std::make_pair(std::string("demo"), std::string("not-the-password"))},
      {"unknown user", std::make_pair(std::string("nobody"), service_->password())},
      {"empty password", std::make_pair(std::string("demo"), std::string())},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HttpRequest request;
    request.url = service_->url("statuses/friends_timeline.xml?count=20");
    // The request is built here rather than by getAs, because each row brings its own credentials
    // or none.
    request.credentials = c.credentials;
    HttpReply reply = http_.send(request);
    EXPECT_EQ(reply.status, 401);
    EXPECT_EQ(reply.headers["www-authenticate"].rfind("Basic realm=", 0), 0u);
    auto doc = parseXml(reply.body);
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->name, "hash");
    EXPECT_EQ(doc->childText("error"), "Could not authenticate you.");
    // The error form repeats the path with its query and a leading slash, but without host and
    // port.
    EXPECT_EQ(doc->childText("request"), "/statuses/friends_timeline.xml?count=20");
  }
  // Every other seeded account signs in with the same demo password.
  EXPECT_EQ(http_.getAs(*service_, "statuses/mentions.xml", "alice").status, 200);
}

TEST_F(ReadAnswers, CountAndSinceIdSelectTheNewestEntries) {
  // The longest list serves as the reference; the shorter selections below must be slices of it.
  auto all = fetch("statuses/friends_timeline.xml?count=200");
  ASSERT_TRUE(all);
  auto every = ids(*all, "status");
  ASSERT_GT(every.size(), 100u);
  for (size_t i = 1; i < every.size(); ++i) {
    // Ids beyond 2^53 compare as integers; newest first.
    EXPECT_GT(std::stoll(every[i - 1]), std::stoll(every[i]));
  }
  // This is 2^53. Above it a double can no longer hold every integer, so neighbouring ids could
  // fall together if they were handled as floating point.
  EXPECT_GT(std::stoll(every[0]), 9007199254740992LL);

  auto five = fetch("statuses/friends_timeline.xml?count=5");
  ASSERT_TRUE(five);
  EXPECT_EQ(ids(*five, "status"), std::vector<std::string>(every.begin(), every.begin() + 5));

  // since_id leaves out the named entry itself: with the third newest id, only the two newer ones
  // come back, although count would allow 20.
  auto newer = fetch("statuses/friends_timeline.xml?count=20&since_id=" + every[2]);
  ASSERT_TRUE(newer);
  EXPECT_EQ(ids(*newer, "status"), std::vector<std::string>(every.begin(), every.begin() + 2));

  // Nothing is newer than the newest entry. The answer is then an empty list with its root, which
  // still parses, and not an error.
  auto none = fetch("statuses/friends_timeline.xml?count=20&since_id=" + every[0]);
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->all("status").empty());
  // An id longer than any the service made has nothing newer; a broken one is ignored.
  auto beyond = fetch("statuses/friends_timeline.xml?count=20&since_id=1234567890123456789012345");
  // The id has 25 digits and does not fit into 64 bits. Were it treated like the broken id below,
  // the list would come back filled.
  ASSERT_TRUE(beyond);
  EXPECT_TRUE(beyond->all("status").empty());
  auto broken = fetch("statuses/friends_timeline.xml?count=3&since_id=abc");
  ASSERT_TRUE(broken);
  EXPECT_EQ(broken->all("status").size(), 3u);

  // A count that is no positive number gives the default of 20; a huge one the maximum.
  auto zero = fetch("statuses/friends_timeline.xml?count=0");
  ASSERT_TRUE(zero);
  EXPECT_EQ(zero->all("status").size(), 20u);
  auto huge = fetch("statuses/friends_timeline.xml?count=99999999999999999999");
  ASSERT_TRUE(huge);
  // The number fits no 64-bit integer either, yet it must give as many entries as count=200 did
  // and not fall back to 20.
  EXPECT_EQ(huge->all("status").size(), every.size());

  auto dm = fetch("direct_messages.xml?count=2");
  ASSERT_TRUE(dm);
  EXPECT_EQ(dm->all("direct_message").size(), 2u);
  auto userLine = fetch("statuses/user_timeline.xml?count=1&screen_name=carol");
  ASSERT_TRUE(userLine);
  // Asserted, because the next line follows the first status without a null check.
  ASSERT_EQ(userLine->all("status").size(), 1u);
  EXPECT_EQ(userLine->child("status")->child("user")->childText("screen_name"), "carol");
}

// max_id pages back through the timelines a client lists, in both dialects: the entries up to
// and including that id, newest first, as many as the count asks for.
TEST_F(ReadAnswers, MaxIdPagesBackThroughEachTimelineInBothDialects) {
  ServiceProcess gnusocial({"--dialect", "gnusocial"});
  ASSERT_TRUE(gnusocial.running()) << gnusocial.errors();
  const struct {
    std::string path;
    std::string entry;
  } timelines[] = {
      {"statuses/friends_timeline.xml", "status"},
      {"statuses/mentions.xml", "status"},
      {"direct_messages.xml", "direct_message"},
      {"direct_messages/sent.xml", "direct_message"},
      {"statuses/user_timeline.xml?screen_name=carol&", "status"},
  };
  for (const ServiceProcess* service : {service_, &gnusocial}) {
    for (const auto& t : timelines) {
      SCOPED_TRACE(t.path);
      const std::string query = t.path.back() == '&' ? t.path : t.path + "?";
      const auto get = [&](const std::string& rest) {
        HttpReply reply = http_.getAs(*service, query + rest);
        EXPECT_EQ(reply.status, 200) << reply.body;
        auto doc = parseXml(reply.body);
        return doc ? ids(*doc, t.entry) : std::vector<std::string>{};
      };
      const std::vector<std::string> every = get("count=200");
      ASSERT_GE(every.size(), 5u);
      EXPECT_EQ(get("count=3&max_id=" + every[2]),
                std::vector<std::string>(every.begin() + 2, every.begin() + 5));
      // Below the oldest there is nothing.
      EXPECT_TRUE(get("count=3&max_id=" + std::to_string(std::stoll(every.back()) - 1)).empty());
    }
  }
}

TEST_F(ReadAnswers, FollowerPagesWalkByCursorToTheLastPage) {
  std::string cursor = "-1";
  std::set<std::string> names;
  std::vector<size_t> sizes;
  std::vector<std::string> cursors;
  // Cursor -1 asks for the first page and 0 means that there is no further one. The bound of five
  // pages ends the loop if the service never answers 0.
  for (int page = 0; page < 5 && cursor != "0"; ++page) {
    auto doc = fetch("statuses/followers.xml?screen_name=demo&cursor=" + cursor);
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->name, "users_list");
    EXPECT_EQ(doc->childNames(),
              (std::vector<std::string>{"users", "next_cursor", "previous_cursor"}));
    const XmlNode* users = doc->child("users");
    EXPECT_EQ(users->attributes.at("type"), "array");
    for (const XmlNode* u : users->all("user")) {
      names.insert(u->childText("screen_name"));
      // A user comes with a latest status unless the account has written none.
      EXPECT_TRUE(u->child("status") || u->childText("statuses_count") == "0");
    }
    sizes.push_back(users->all("user").size());
    // Keeps the cursor that fetched this page, before the next one replaces it; cursors[1] is thus
    // the way back to the second page.
    cursors.push_back(cursor);
    cursor = doc->childText("next_cursor");
  }
  EXPECT_EQ(sizes, (std::vector<size_t>{10, 10, 5}));
  // The set drops repeated names, so 25 here together with 10 + 10 + 5 above shows that no user
  // stands on two pages.
  EXPECT_EQ(names.size(), 25u);
  EXPECT_EQ(cursor, "0");

  // previous_cursor of the second page leads back to the first.
  auto second = fetch("statuses/followers.xml?screen_name=demo&cursor=" + cursors[1]);
  ASSERT_TRUE(second);
  auto back = fetch("statuses/followers.xml?screen_name=demo&cursor=" +
                    second->childText("previous_cursor"));
  auto first = fetch("statuses/followers.xml?screen_name=demo&cursor=-1");
  ASSERT_TRUE(back && first);
  // Compares the users and not the cursors: the cursor that leads back need not be the -1 that
  // opened the list.
  EXPECT_EQ(ids(*back->child("users"), "user"), ids(*first->child("users"), "user"));
  EXPECT_EQ(first->childText("previous_cursor"), "0");

  auto friends = fetch("statuses/friends.xml?screen_name=demo&cursor=-1");
  ASSERT_TRUE(friends);
  EXPECT_EQ(friends->child("users")->all("user").size(), 10u);
  auto lastFriends =
      fetch("statuses/friends.xml?screen_name=demo&cursor=" + friends->childText("next_cursor"));
  ASSERT_TRUE(lastFriends);
  // 10 and 2 make 12 friends, and the short second page is also the last.
  EXPECT_EQ(lastFriends->child("users")->all("user").size(), 2u);
  EXPECT_EQ(lastFriends->childText("next_cursor"), "0");
}

TEST_F(ReadAnswers, SingleUserAndFriendshipTest) {
  auto alice = fetch("users/show.xml?screen_name=alice");
  ASSERT_TRUE(alice);
  EXPECT_EQ(alice->childText("name"), "Alice Moreau");
  EXPECT_EQ(alice->childText("location"), "iPhone: 52.520008,13.404954");
  EXPECT_FALSE(alice->childText("description").empty());
  EXPECT_EQ(alice->childNames().back(), "status");
  // The status inside a user leaves out its own user, which would only repeat the element around
  // it.
  EXPECT_FALSE(alice->child("status")->child("user"));
  EXPECT_EQ(alice->childText("following"), "true");

  auto zoe = fetch("users/show.xml?screen_name=zoe");
  ASSERT_TRUE(zoe);
  EXPECT_EQ(zoe->childText("name"), "Zo\xC3\xAB Kowalski");

  // A missing user gives 404, and the body is still XML in the error form with the root "hash".
  auto missing = fetch("users/show.xml?screen_name=nobody", 404);
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->name, "hash");

  struct Case {
    const char* query;
    long status;
    const char* body;
  };
  const Case cases[] = {
      {"user_a=demo&user_b=alice", 200, "<friends>true</friends>"},
      {"user_a=demo&user_b=reader20", 200, "<friends>false</friends>"},
      {"user_a=reader20&user_b=demo", 200, "<friends>false</friends>"},
      {"user_a=reader19&user_b=demo", 200, "<friends>true</friends>"},
  };
  for (const Case& c : cases) {
    HttpReply reply = http_.getAs(*service_, std::string("friendships/exists.xml?") + c.query);
    EXPECT_EQ(reply.status, c.status) << c.query;
    // The whole body is compared, so this answer carries neither an XML declaration nor a line
    // end, unlike the lists.
    EXPECT_EQ(reply.body, c.body) << c.query;
  }
  EXPECT_EQ(http_.getAs(*service_, "friendships/exists.xml?user_a=demo&user_b=nobody").status, 404);
}

TEST_F(ReadAnswers, ProfileImagesAreSmallPngs) {
  struct Case {
    const char* path;
    uint32_t side;
  };
  for (const Case& c :
       {Case{"avatars/alice_normal.png", 48}, Case{"avatars/alice_bigger.png", 73}}) {
    HttpReply reply = http_.get(service_->url(c.path));
    ASSERT_EQ(reply.status, 200) << c.path;
    EXPECT_EQ(reply.headers["content-type"], "image/png");
    // The width and height read below take up bytes 16 to 23, so a shorter body has to stop the
    // test here.
    ASSERT_GT(reply.body.size(), 24u);
    EXPECT_EQ(reply.body.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    // Works like the usual big-endian read: each byte goes through uint8_t first, so that a
    // negative char cannot disturb the higher bits.
    auto be32 = [&](size_t at) {
      return (uint32_t(uint8_t(reply.body[at])) << 24) |
             (uint32_t(uint8_t(reply.body[at + 1])) << 16) |
             (uint32_t(uint8_t(reply.body[at + 2])) << 8) | uint32_t(uint8_t(reply.body[at + 3]));
    };
    EXPECT_EQ(be32(16), c.side);
    // The pictures are square, so width and height are held against the same side.
    EXPECT_EQ(be32(20), c.side);
  }
  EXPECT_EQ(http_.get(service_->url("avatars/nobody_normal.png")).status, 404);
}

TEST_F(ReadAnswers, TimelineMentionsTheDemoUserAndLinksPhotos) {
  HttpReply reply = http_.getAs(*service_, "statuses/friends_timeline.xml?count=200");
  EXPECT_NE(reply.body.find("@demo"), std::string::npos);
  EXPECT_NE(reply.body.find(service_->url("photo/")), std::string::npos);
  EXPECT_NE(reply.body.find("http://example.org/"), std::string::npos);
  // The digit behind the tag matters: without it an empty element, as a status that is no reply
  // may have, would match too.
  EXPECT_NE(reply.body.find("<in_reply_to_status_id>2"), std::string::npos);
  EXPECT_NE(reply.body.find("<georss:point>"), std::string::npos);
  auto mentions = fetch("statuses/mentions.xml?count=200");
  ASSERT_TRUE(mentions);
  // Each entry has to hold the name in its text; an empty list would pass this loop, and the
  // minimum number of mentions is checked in the table test above.
  for (const XmlNode* s : mentions->all("status")) {
    EXPECT_NE(s->childText("text").find("@demo"), std::string::npos) << s->childText("text");
  }
}

}  // namespace
}  // namespace quorbit::service::test
