// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <thread>
#include <vector>

#include "tests/Service/ServiceHarness.h"

namespace quorbit::service::test {
namespace {

// Each case starts its own service: the writes change its database.
class Writes : public ::testing::Test {
 protected:
  // A fatal failure here makes googletest skip the test body, so the cases can rely on a running
  // service.
  void SetUp() override { ASSERT_TRUE(service_.running()) << service_.errors(); }

  // Refusals must be well-formed XML as well. The checks are non-fatal and the result can be null,
  // so callers assert on it before following its children where a failure is to end the case.
  std::unique_ptr<XmlNode> post(const std::string& path, long expectedStatus = 200,
                                const std::string& user = "demo",
                                const std::string& method = "POST") {
    HttpReply reply = http_.postAs(service_, path, user, method);
    EXPECT_EQ(reply.status, expectedStatus) << path << "\n" << reply.body;
    auto doc = parseXml(reply.body);
    EXPECT_TRUE(doc) << path << "\n" << reply.body;
    return doc;
  }

  // Does not check the HTTP status; a body that is not well-formed gives null.
  std::unique_ptr<XmlNode> read(const std::string& path, const std::string& user = "demo") {
    return parseXml(http_.getAs(service_, path, user).body);
  }

  // The newest status of a user that is not a retweet and not the user's own.
  std::string someStatusOf(const std::string& screenName) {
    // The service lists newest first, so the first entry without a nested original is the one
    // wanted. With none among the 50 the result is an empty string.
    auto line = read("statuses/user_timeline.xml?count=50&screen_name=" + screenName);
    for (const XmlNode* s : line->all("status")) {
      if (!s->child("retweeted_status")) return s->childText("id");
    }
    return {};
  }

  // Declared before `http_` and so destroyed after it: the client closes its connections before
  // the service is stopped.
  ServiceProcess service_;
  HttpClient http_;
};

TEST_F(Writes, StatusUpdateWithReplyAndPositionAppearsFirstInTheTimeline) {
  std::string target = someStatusOf("carol");
  // The text decodes to "@carol yes, <a> & more".
  auto created = post(
      "statuses/update.xml?source=quorbit&status=%40carol%20yes%2C%20%3Ca%3E%20%26%20more"
      "&in_reply_to_status_id=" +
      target + "&lat=-33.500000&long=151.250000");
  ASSERT_TRUE(created);
  EXPECT_EQ(created->name, "status");
  // Already decoded once by the XML parser, so the service itself turns < and > into entities
  // inside the text and leaves & alone.
  EXPECT_EQ(created->childText("text"), "@carol yes, &lt;a&gt; & more");
  EXPECT_EQ(created->childText("in_reply_to_status_id"), target);
  EXPECT_EQ(created->childText("in_reply_to_screen_name"), "carol");
  EXPECT_EQ(created->childText("in_reply_to_user_id"), "2172");
  // The link holds this run's port, so the expected value is built at run time.
  EXPECT_EQ(created->childText("source"),
            "<a href=\"" + service_.url("") + "\" rel=\"nofollow\">Quorbit</a>");
  ASSERT_TRUE(created->child("geo"));
  // Latitude comes first, and the trailing zeros of the request are gone: -33.500000 becomes
  // -33.5.
  EXPECT_EQ(created->child("geo")->childText("georss:point"), "-33.5 151.25");
  EXPECT_EQ(created->child("user")->childText("screen_name"), "demo");

  // With count=1 the single entry is the newest, so equal ids prove that the update is on top.
  auto timeline = read("statuses/friends_timeline.xml?count=1");
  ASSERT_TRUE(timeline);
  EXPECT_EQ(timeline->child("status")->childText("id"), created->childText("id"));
  // Carol was mentioned, so it is in her mentions.
  auto mentions = read("statuses/mentions.xml?count=1", "carol");
  EXPECT_EQ(mentions->child("status")->childText("id"), created->childText("id"));

  // Without a reply target (the parameter is present but empty) and without a position.
  auto plain =
      post("statuses/update.xml?source=quorbit&status=hello%20world&in_reply_to_status_id=");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->childText("in_reply_to_status_id"), "");
  // The `geo` element is there without a position too, just without a point in it.
  EXPECT_FALSE(plain->child("geo")->child("georss:point"));
  // Compared as numbers, since as strings "1000" would sort before "999".
  EXPECT_GT(std::stoll(plain->childText("id")), std::stoll(created->childText("id")));
}

TEST_F(Writes, TextLengthAndMethodRules) {
  // One text exactly at the limit and one a single character above it.
  std::string s140(140, 'a'), s141(141, 'a');
  struct Case {
    std::string path;
    long status;
  };
  // Covers an empty and an overlong status, then messages that are too long, go to an unknown user
  // or go to the sender.
  const Case cases[] = {
      {"statuses/update.xml?source=quorbit&status=" + s140 + "&in_reply_to_status_id=", 200},
      {"statuses/update.xml?source=quorbit&status=" + s141 + "&in_reply_to_status_id=", 403},
      {"statuses/update.xml?source=quorbit&status=&in_reply_to_status_id=", 403},
      {"direct_messages/new.xml?user=alice&text=" + s141, 403},
      {"direct_messages/new.xml?user=nobody&text=hi", 403},
      {"direct_messages/new.xml?user=demo&text=hi", 403},
  };
  for (const Case& c : cases) {
    auto doc = post(c.path, c.status);
    if (doc && c.status != 200) {
      // Error documents have `hash` as their root element.
      EXPECT_EQ(doc->name, "hash") << c.path;
    }
  }
  // 140 characters of a three-byte character count as 140.
  std::string snowmen;
  // Each round adds one character of three bytes, so the text is 420 bytes long; a limit counted
  // in bytes would refuse it.
  for (int i = 0; i < 140; ++i) snowmen += "%E2%98%83";
  post("statuses/update.xml?source=quorbit&status=" + snowmen + "&in_reply_to_status_id=", 200);

  // The same path by GET must not write and is answered with 400.
  HttpReply viaGet = http_.getAs(service_, "statuses/update.xml?status=x");
  EXPECT_EQ(viaGet.status, 400);
  // Built by hand because postAs() always sends the right password of the service.
  HttpRequest wrong;
  wrong.method = "POST";
  wrong.url = service_.url("statuses/update.xml?source=quorbit&status=bad&in_reply_to_status_id=");
  wrong.credentials = std::make_pair(std::string("demo"), std::string("not-the-password"));
  HttpReply refused = http_.send(wrong);
  EXPECT_EQ(refused.status, 401);
  EXPECT_EQ(parseXml(refused.body)->childText("error"), "Could not authenticate you.");
}

// The site configuration tells the limit where the server has one to tell, and a status update
// is held to it; a status at the limit goes through whole.
TEST(ServiceTextLimit, ConfigurationTellsTheLimitThatUpdatesAreHeldTo) {
  struct Case {
    std::vector<std::string> options;
    long configStatus;
    std::string told;  // <site><textlimit> of the configuration
    int limit;         // 0: none, tried with 5000 characters
  };
  const Case cases[] = {
      {{}, 404, "", 140},
      {{"--dialect", "gnusocial"}, 200, "1000", 1000},
      {{"--dialect", "gnusocial", "--text-limit", "200"}, 200, "200", 200},
      {{"--dialect", "gnusocial", "--text-limit", "0"}, 200, "0", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.told.empty() ? "2010" : c.told);
    ServiceProcess service(c.options);
    ASSERT_TRUE(service.running()) << service.errors();
    HttpClient http;
    const HttpReply config = http.get(service.url("statusnet/config.xml"));
    EXPECT_EQ(config.status, c.configStatus);
    if (c.configStatus == 200) {
      auto doc = parseXml(config.body);
      ASSERT_TRUE(doc) << config.body;
      EXPECT_EQ(doc->name, "config");
      ASSERT_TRUE(doc->child("site"));
      EXPECT_EQ(doc->child("site")->childText("textlimit"), c.told);
    }
    const auto update = [&](std::size_t length) {
      return http.postAs(service, "statuses/update.xml?source=quorbit&status=" +
                                      std::string(length, 'a') + "&in_reply_to_status_id=");
    };
    const std::size_t longest = c.limit > 0 ? static_cast<std::size_t>(c.limit) : 5000;
    const HttpReply whole = update(longest);
    EXPECT_EQ(whole.status, 200);
    auto posted = parseXml(whole.body);
    ASSERT_TRUE(posted);
    EXPECT_EQ(posted->childText("text").size(), longest);
    if (c.limit == 0) continue;
    const HttpReply over = update(longest + 1);
    EXPECT_EQ(over.status, 403);
    auto error = parseXml(over.body);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->name, "hash");
    EXPECT_EQ(error->childText("error"),
              "Status is over " + std::to_string(c.limit) + " characters.");
  }
}

TEST_F(Writes, DestroyOwnStatusOnly) {
  auto created =
      post("statuses/update.xml?source=quorbit&status=short%20lived&in_reply_to_status_id=");
  ASSERT_TRUE(created);
  std::string id = created->childText("id");
  // The reply to a deletion carries the removed status, which is why its id and text can still be
  // checked.
  auto removed = post("statuses/destroy/" + id + ".xml", 200, "demo", "DELETE");
  ASSERT_TRUE(removed);
  EXPECT_EQ(removed->childText("id"), id);
  EXPECT_EQ(removed->childText("text"), "short lived");
  auto timeline = read("statuses/friends_timeline.xml?count=5");
  // The deleted status was the newest, so looking at the first entry is enough. An older status
  // must exist for this line to have something to read.
  EXPECT_NE(timeline->child("status")->childText("id"), id);

  // Deleting twice gives 404, as the status no longer exists; another user's status exists and
  // gives 403 instead.
  post("statuses/destroy/" + id + ".xml", 404, "demo", "DELETE");
  auto foreign = post("statuses/destroy/" + someStatusOf("bob") + ".xml", 403, "demo", "DELETE");
  EXPECT_EQ(foreign->childText("error"), "You may not delete another user's status.");
  // The number does not fit into 64 bits and must be treated as an unknown id.
  post("statuses/destroy/99999999999999999999999.xml", 404, "demo", "DELETE");
}

TEST_F(Writes, DirectMessageSendAndDestroy) {
  auto sent =
      post("direct_messages/new.xml?user=bob&text=see%20you%20%3Cat%3E%20noon%20%26%20after");
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->name, "direct_message");
  // Escaped like a status text: < and > arrive as entities, & as it is.
  EXPECT_EQ(sent->childText("text"), "see you &lt;at&gt; noon & after");
  EXPECT_EQ(sent->childText("recipient_screen_name"), "bob");
  EXPECT_EQ(sent->child("sender")->childText("screen_name"), "demo");
  std::string id = sent->childText("id");
  // One message has to show up in two places, the sender's sent list and the recipient's inbox.
  EXPECT_EQ(read("direct_messages/sent.xml?count=1")->child("direct_message")->childText("id"), id);
  EXPECT_EQ(read("direct_messages.xml?count=1", "bob")->child("direct_message")->childText("id"),
            id);

  // Alice is neither sender nor recipient. Her refused attempt must leave the message in place, or
  // the next deletion would not get its 200.
  post("direct_messages/destroy/" + id + ".xml", 403, "alice", "DELETE");
  auto removed = post("direct_messages/destroy/" + id + ".xml", 200, "demo", "DELETE");
  EXPECT_EQ(removed->childText("id"), id);
  // Needs an older sent message in the initial data, otherwise there would be no child to read.
  EXPECT_NE(read("direct_messages/sent.xml?count=1")->child("direct_message")->childText("id"), id);
  post("direct_messages/destroy/" + id + ".xml", 404);
}

TEST_F(Writes, FavoritesCreateAndDestroy) {
  std::string id = someStatusOf("dave");
  auto marked = post("favorites/create/" + id + ".xml");
  ASSERT_TRUE(marked);
  EXPECT_EQ(marked->childText("favorited"), "true");
  // The newly marked status is expected at the head of the list.
  EXPECT_EQ(read("favorites.xml")->child("status")->childText("id"), id);
  // Marking twice is refused rather than ignored, and so is removing a mark that is gone, further
  // down.
  auto again = post("favorites/create/" + id + ".xml", 403);
  EXPECT_EQ(again->name, "hash");
  auto unmarked = post("favorites/destroy/" + id + ".xml");
  EXPECT_EQ(unmarked->childText("favorited"), "false");
  post("favorites/destroy/" + id + ".xml", 403);
  // Expects that no status has this id.
  post("favorites/create/123.xml", 404);
}

// Read answers are kept between requests; a write makes the next read see it, and a kept answer
// belongs to the credentials it was made for.
TEST_F(Writes, AKeptAnswerGoesWithTheNextWriteAndStaysWithItsViewer) {
  const std::string id = someStatusOf("dave");
  const std::string show = "statuses/show/" + id + ".xml";
  const std::string before = http_.getAs(service_, show).body;
  ASSERT_EQ(http_.getAs(service_, show).body, before);  // the kept answer, byte for byte
  EXPECT_EQ(parseXml(before)->childText("favorited"), "false");

  post("favorites/create/" + id + ".xml");
  EXPECT_EQ(read(show)->childText("favorited"), "true");
  EXPECT_EQ(read(show, "alice")->childText("favorited"), "false");
  EXPECT_EQ(read("favorites.xml")->child("status")->childText("id"), id);

  // Credentials that are not the ones a kept answer was made for get no answer of it.
  HttpRequest wrong;
  wrong.url = service_.url(show);
  wrong.credentials = std::make_pair(std::string("demo"), std::string("not-the-password"));
  EXPECT_EQ(http_.send(wrong).status, 401);

  post("favorites/destroy/" + id + ".xml");
  EXPECT_EQ(http_.getAs(service_, show).body, before);
}

TEST_F(Writes, FollowAndUnfollow) {
  // Works only while demo does not follow reader20 in the initial data; otherwise the answer would
  // be 403.
  auto followed = post("friendships/create.xml?id=reader20");
  ASSERT_TRUE(followed);
  EXPECT_EQ(followed->name, "user");
  EXPECT_EQ(followed->childText("screen_name"), "reader20");
  EXPECT_EQ(followed->childText("following"), "true");
  // Compared as raw text, so an XML declaration or a line break in the reply would fail the check.
  EXPECT_EQ(http_.getAs(service_, "friendships/exists.xml?user_a=demo&user_b=reader20").body,
            "<friends>true</friends>");
  auto already = post("friendships/create.xml?id=reader20", 403);
  EXPECT_EQ(already->childText("error"),
            "Could not follow user: reader20 is already on your list.");

  auto unfollowed = post("friendships/destroy.xml?id=reader20");
  EXPECT_EQ(unfollowed->childText("following"), "false");
  EXPECT_EQ(http_.getAs(service_, "friendships/exists.xml?user_a=demo&user_b=reader20").body,
            "<friends>false</friends>");
  // By now the user is off the list, so a second removal is refused.
  post("friendships/destroy.xml?id=reader20", 403);
  // Following oneself is forbidden, while an unknown name is not found.
  post("friendships/create.xml?id=demo", 403);
  post("friendships/create.xml?id=nobody", 404);
}

TEST_F(Writes, NativeRetweetNestsTheOriginal) {
  std::string id = someStatusOf("erin");
  auto rt = post("1/statuses/retweet/" + id + ".xml");
  ASSERT_TRUE(rt);
  EXPECT_EQ(rt->name, "status");
  // Points into the tree owned by `rt`, which therefore has to stay alive to the end of the
  // checks.
  const XmlNode* original = rt->child("retweeted_status");
  ASSERT_TRUE(original);
  EXPECT_EQ(original->childText("id"), id);
  EXPECT_EQ(original->child("user")->childText("screen_name"), "erin");
  // rfind with position 0 tests for a prefix without searching the rest of the text.
  EXPECT_EQ(rt->childText("text").rfind("RT @erin: ", 0), 0u);
  EXPECT_EQ(rt->child("user")->childText("screen_name"), "demo");
  EXPECT_EQ(original->childText("retweeted"), "true");

  auto timeline = read("statuses/friends_timeline.xml?count=1");
  EXPECT_EQ(timeline->child("status")->childText("id"), rt->childText("id"));
  post("1/statuses/retweet/" + id + ".xml", 403);                    // again
  // The newest entry of demo is now the retweet made above; someStatusOf() passes over it, so this
  // really tries a status that demo wrote.
  post("1/statuses/retweet/" + someStatusOf("demo") + ".xml", 403);  // own status
  post("1/statuses/retweet/1.xml", 404);
}

TEST_F(Writes, DatabaseFileKeepsWritesAcrossRestarts) {
  // mkdtemp replaces the X characters in place, so this has to be a writable array.
  char dir[] = "/tmp/quorbit-service-db-XXXXXX";
  ASSERT_TRUE(mkdtemp(dir));
  std::string file = std::string(dir) + "/service.db";
  std::string id;
  std::string firstPassword;
  {
    ServiceProcess first({"--db", file});
    ASSERT_TRUE(first.running()) << first.errors();
    // Kept beyond this block because the accounts in the file are tied to it.
    firstPassword = first.password();
    HttpReply reply = http_.postAs(
        first, "statuses/update.xml?source=quorbit&status=kept&in_reply_to_status_id=");
    ASSERT_EQ(reply.status, 200);
    id = parseXml(reply.body)->childText("id");
    // Exit status 0 shows an orderly end, and the process is gone before the next one opens the
    // same file.
    EXPECT_EQ(first.stop(), 0);
  }
  {
    // The file is reused as it is: its accounts keep the password they were seeded with.
    ServiceProcess second({"--db", file}, service_.password() + "x");
    ASSERT_TRUE(second.running()) << second.errors();
    // The password given to this run has 21 characters and the made-up first one 20, so they
    // cannot be equal by chance. The 401 shows that the stored password counts, not the one handed
    // over at start.
    EXPECT_EQ(http_.getAs(second, "statuses/friends_timeline.xml?count=1").status, 401);
  }
  {
    // Has to be passed explicitly; with an empty password the harness would make up a new one and
    // the login would fail.
    ServiceProcess third({"--db", file}, firstPassword);
    ASSERT_TRUE(third.running()) << third.errors();
    auto timeline = parseXml(http_.getAs(third, "statuses/friends_timeline.xml?count=1").body);
    ASSERT_TRUE(timeline);
    EXPECT_EQ(timeline->child("status")->childText("id"), id);
  }
  {
    // No password is given here, so a new one is made up. That it opens the timeline shows that
    // seeding renewed the accounts in the existing file.
    ServiceProcess reseeded({"--db", file, "--seed"});
    ASSERT_TRUE(reseeded.running()) << reseeded.errors();
    auto timeline = parseXml(http_.getAs(reseeded, "statuses/friends_timeline.xml?count=200").body);
    ASSERT_TRUE(timeline);
    // More than 100 entries show that the initial data is back, and the loop below that the
    // earlier write is gone.
    EXPECT_GT(timeline->all("status").size(), 100u);
    for (const XmlNode* s : timeline->all("status")) EXPECT_NE(s->childText("id"), id);
  }
  std::filesystem::remove_all(dir);
}

// Clients on connections of their own write and read at the same time: every write is answered,
// at once readable from another connection, and kept; in memory and in a database file.
TEST(ServiceConcurrency, ParallelWritesAndReadsLoseNothing) {
  constexpr int kClients = 8;
  constexpr int kPostsEach = 6;
  char dir[] = "/tmp/quorbit-service-db-XXXXXX";
  ASSERT_TRUE(mkdtemp(dir));
  const std::string file = std::string(dir) + "/service.db";
  // The first round runs without a database file, the second with one; each gets a fresh service.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, std::vector<std::string>{"--db", file}}) {
    ServiceProcess service(arguments);
    ASSERT_TRUE(service.running()) << service.errors();
    // Sized before the threads start and not resized afterwards. Each thread appends to its own
    // `ids[c]` alone, so no lock is needed.
    std::vector<std::vector<std::string>> ids(kClients);
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
      // `c` is captured by value because the loop goes on changing it while the threads run.
      clients.emplace_back([&service, &ids, c] {
        // A curl handle must not be used by two threads at once, so each thread has its own. The
        // second client makes the read go over a different connection from the write.
        HttpClient writer, reader;
        for (int p = 0; p < kPostsEach; ++p) {
          // For example "parallel-3-5": unique to this client and round, and free of characters
          // that need escaping in a URL.
          const std::string text = "parallel-" + std::to_string(c) + "-" + std::to_string(p);
          HttpReply posted = writer.postAs(service, "statuses/update.xml?status=" + text);
          auto doc = parseXml(posted.body);
          // A failed post is not reported here but leaves the list short, which the size check
          // after the join catches.
          if (posted.status != 200 || !doc) continue;
          ids[c].push_back(doc->childText("id"));
          HttpReply shown = reader.getAs(service, "statuses/show/" + ids[c].back() + ".xml");
          auto status = parseXml(shown.body);
          EXPECT_TRUE(status && status->childText("text") == text) << shown.body;
          EXPECT_EQ(reader.getAs(service, "statuses/friends_timeline.xml").status, 200);
        }
      });
    }
    // The lists may be read only after all threads have ended.
    for (std::thread& t : clients) t.join();

    std::set<std::string> written;
    for (const auto& list : ids) {
      EXPECT_EQ(list.size(), static_cast<size_t>(kPostsEach));
      written.insert(list.begin(), list.end());
    }
    // Eight clients with six posts make 48 ids; if all lists are full and the set is smaller, an
    // id was given out twice.
    EXPECT_EQ(written.size(), static_cast<size_t>(kClients * kPostsEach)) << "ids given twice";
    HttpClient http;
    // 200 entries leave ample room for the 48 new statuses, which are the newest of this user.
    auto timeline = parseXml(http.getAs(service, "statuses/user_timeline.xml?count=200").body);
    ASSERT_TRUE(timeline);
    std::set<std::string> kept;
    for (const XmlNode* s : timeline->all("status")) kept.insert(s->childText("id"));
    for (const std::string& id : written) EXPECT_TRUE(kept.count(id)) << id;
    // Stopped explicitly so that the exit status is checked; the destructor would discard it.
    EXPECT_EQ(service.stop(), 0) << service.errors();
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace quorbit::service::test
