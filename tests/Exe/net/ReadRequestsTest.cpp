// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "Exe/net/ServiceClient.h"
#include "tests/Exe/net/FakeHooks.h"
#include "tests/support/TestServer.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TestServer;

// Reads the bytes unchanged. A file that cannot be opened gives an empty string, so a comparison
// with a non-empty answer fails.
std::string contentsOf(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// A service that answers every GET with a fixed body and records what it was asked.
class ReadRequestsTest : public ::testing::Test {
 protected:
  // The handler is registered before the server starts and takes the mutex, because it runs on the
  // server's threads while the test reads and changes the same fields. The sign-in set here
  // supplies the credentials for each request and the user name bob that the friendship test
  // expects.
  void SetUp() override {
    server_.server().Get(
        ".*", [this](const httplib::Request& request, httplib::Response& response) {
          std::lock_guard<std::mutex> guard(mutex_);
          targets_.push_back(request.target);
          // Overwritten by each request, so it describes only the latest one.
          authorized_ = request.get_header_value("Authorization") == "Basic Ym9iOnMzY3JldA==";
          response.status = status_;
          response.set_content(answer_, "text/xml");
        });
    server_.start();
    hooks_.base = server_.url16("/");
    client_.setHooks(&hooks_);
    ASSERT_EQ(client_.setCredentials(u"bob", u"s3cret"), S_OK);
    folder_ = fs::temp_directory_path() / ("quorbit-read-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }

  std::string lastTarget() {
    std::lock_guard<std::mutex> guard(mutex_);
    return targets_.empty() ? "" : targets_.back();
  }
  // Stays in force for each later request until it is called again.
  void answerWith(int status, std::string body) {
    std::lock_guard<std::mutex> guard(mutex_);
    status_ = status;
    answer_ = std::move(body);
  }

  TestServer server_;
  std::mutex mutex_;
  std::vector<std::string> targets_;
  bool authorized_ = false;
  int status_ = 200;
  std::string answer_ = "<statuses type=\"array\"></statuses>";
  // Declared before the client, which is given its address, so that it is destroyed after the
  // client.
  FakeHooks hooks_;
  ServiceClient client_{{std::chrono::milliseconds(2000), std::chrono::seconds(1)}};
  fs::path folder_;
};

TEST_F(ReadRequestsTest, TimelineAddresses) {
  using K = TimelineKind;
  // The first cases show which kinds pass since_id on. The last one holds a name with & and =,
  // which must arrive as %26 and %3D inside screen_name and not as a second parameter.
  struct Case {
    TimelineKind kind;
    std::optional<std::u16string_view> screenName;
    std::optional<std::u16string_view> sinceId;
    const char* target;
  } cases[] = {
      {K::Tweets, std::nullopt, std::nullopt, "/statuses/friends_timeline.xml?count=20"},
      {K::Tweets, std::nullopt, u"1300000000000000001",
       "/statuses/friends_timeline.xml?count=20&since_id=1300000000000000001"},
      {K::Mentions, std::nullopt, u"9", "/statuses/mentions.xml?count=20&since_id=9"},
      {K::DMReceived, std::nullopt, std::nullopt, "/direct_messages.xml?count=20"},
      {K::DMSent, std::nullopt, u"5", "/direct_messages/sent.xml?count=20&since_id=5"},
      // Favorites and one user's timeline are always asked whole.
      {K::Favorites, std::nullopt, u"77", "/favorites.xml"},
      {K::UserTimeline, u"carol", u"77", "/statuses/user_timeline.xml?count=20&screen_name=carol"},
      {K::UserTimeline, u"a&since_id=1", std::nullopt,
       "/statuses/user_timeline.xml?count=20&screen_name=a%26since_id%3D1"},
  };
  const fs::path file = folder_ / "timeline.xml";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    EXPECT_EQ(client_.requestTimeline(c.kind, c.screenName, file.u16string(), c.sinceId), S_OK);
    EXPECT_EQ(lastTarget(), c.target);
    EXPECT_TRUE(authorized_);
    EXPECT_EQ(contentsOf(file), answer_);
  }
}

// Changes the count between two calls on the same client, without setting the hooks again. A
// client that kept the first value would send 5 twice.
TEST_F(ReadRequestsTest, TheCountIsReadWhenEachRequestIsBuilt) {
  const fs::path file = folder_ / "Mentions.xml";
  hooks_.count = 5;
  ASSERT_EQ(
      client_.requestTimeline(TimelineKind::Mentions, std::nullopt, file.u16string(), std::nullopt),
      S_OK);
  EXPECT_EQ(lastTarget(), "/statuses/mentions.xml?count=5");
  hooks_.count = 200;
  ASSERT_EQ(
      client_.requestTimeline(TimelineKind::Mentions, std::nullopt, file.u16string(), std::nullopt),
      S_OK);
  EXPECT_EQ(lastTarget(), "/statuses/mentions.xml?count=200");
}

TEST_F(ReadRequestsTest, TimelineRequestsThatCannotBeMadeAskNothing) {
  const std::u16string file = (folder_ / "x.xml").u16string();
  EXPECT_EQ(client_.requestTimeline(TimelineKind::Tweets, std::nullopt, std::nullopt, std::nullopt),
            E_INVALIDARG);
  EXPECT_EQ(client_.requestTimeline(TimelineKind::UserTimeline, std::nullopt, file, std::nullopt),
            E_INVALIDARG);
  EXPECT_EQ(client_.requestTimeline(TimelineKind::None, std::nullopt, file, std::nullopt),
            E_NOTIMPL);
  EXPECT_EQ(client_.requestTimeline(TimelineKind::Conversation, std::nullopt, file, std::nullopt),
            E_INVALIDARG);
  for (TimelineKind keyed : {TimelineKind::Tag, TimelineKind::Group, TimelineKind::Search}) {
    EXPECT_EQ(client_.requestTimeline(keyed, std::nullopt, file, std::nullopt), E_INVALIDARG);
  }
  EXPECT_EQ(
      client_.requestTimeline(static_cast<TimelineKind>(99), std::nullopt, file, std::nullopt),
      E_NOTIMPL);
  EXPECT_EQ(server_.requests(), 0);
}

TEST_F(ReadRequestsTest, ARefusedTimelineLeavesNoFileAndFlagsTheSignIn) {
  const fs::path file = folder_ / "Tweets.xml";
  // An answer from an earlier load is put in place first: a refused request must remove it, so
  // that old content is not taken for the new result.
  std::ofstream(file) << "older answer";
  answerWith(401, "<hash><error>Could not authenticate you.</error></hash>");
  EXPECT_EQ(client_.requestTimeline(TimelineKind::Tweets, std::nullopt, file.u16string(), u"3"),
            E_ACCESSDENIED);
  EXPECT_EQ(client_.authenticationFailed(), 1);
  EXPECT_FALSE(fs::exists(file));
}

// The name goes into the query only, so that a typed name, whatever it holds, never becomes part
// of the answer file's path.
TEST_F(ReadRequestsTest, AUserIsSavedInOneFileOfTheCacheFolder) {
  ::setenv("XDG_CACHE_HOME", folder_.c_str(), 1);
  // Called after the environment variable is set, which is what places the Quorbit folder inside
  // the test's own folder.
  ASSERT_EQ(client_.createCacheDirectory(), S_OK);
  const fs::path file = folder_ / "Quorbit" / "UserProfile.xml";
  answerWith(200, "<user><screen_name>carol</screen_name></user>");
  std::optional<std::u16string> path;
  ASSERT_EQ(client_.requestUser(u"carol", path), S_OK);
  EXPECT_EQ(lastTarget(), "/users/show.xml?screen_name=carol");
  ASSERT_TRUE(path.has_value());
  EXPECT_EQ(fs::path(*path), file);
  EXPECT_EQ(contentsOf(*path), "<user><screen_name>carol</screen_name></user>");

  // Path and file still hold the previous success here. The failure must reset the path and delete
  // the file, so that carol's profile is not shown for nobody.
  answerWith(404, "<hash><error>Not found</error></hash>");
  EXPECT_EQ(client_.requestUser(u"nobody", path), E_UNEXPECTED);
  EXPECT_FALSE(path.has_value());
  EXPECT_FALSE(fs::exists(file));

  for (std::u16string_view name : {u"../../evil", u"a/b&screen_name=demo", u"a\\b"}) {
    answerWith(200, "<user/>");
    ASSERT_EQ(client_.requestUser(name, path), S_OK);
    EXPECT_EQ(fs::path(*path), file);
  }
  // Only the last name of the loop is still visible here, its backslash sent as %5C.
  EXPECT_EQ(lastTarget(), "/users/show.xml?screen_name=a%5Cb");
  // One entry after all these names means that none of them created a second file.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_ / "Quorbit"), fs::directory_iterator()),
            1);
  EXPECT_FALSE(fs::exists(folder_ / "evil.xml"));

  // The count runs on through the whole test, so the invalid calls are compared with its value at
  // this point and not with 0.
  const int asked = server_.requests();
  EXPECT_EQ(client_.requestUser(u"", path), E_INVALIDARG);
  EXPECT_EQ(client_.requestUser(std::nullopt, path), E_INVALIDARG);
  EXPECT_FALSE(path.has_value());
  EXPECT_EQ(server_.requests(), asked);
}

// Only the exact lower-case true in a successful answer counts as following; TRUE gives not
// following. The case with status 500 and the body true shows that the status decides before the
// body is looked at.
TEST_F(ReadRequestsTest, FriendshipTest) {
  struct Case {
    std::optional<std::u16string_view> other;
    int status;
    const char* answer;
    HRESULT result;
    std::int32_t state;
  } cases[] = {
      {u"carol", 200, "<friends>true</friends>", S_OK, ServiceClient::kFollowing},
      {u"carol", 200, "<friends>false</friends>", S_OK, ServiceClient::kNotFollowing},
      {u"carol", 200, "<friends>TRUE</friends>", S_OK, ServiceClient::kNotFollowing},
      {u"carol", 401, "<hash><error>Could not authenticate you.</error></hash>", E_ACCESSDENIED,
       ServiceClient::kFriendshipUnknown},
      {u"carol", 500, "true", E_UNEXPECTED, ServiceClient::kFriendshipUnknown},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    answerWith(c.status, c.answer);
    // A start value that no case expects, so a call that left the state untouched would fail the
    // comparison below.
    std::int32_t state = -1;
    EXPECT_EQ(client_.testFriendship(c.other, state), c.result);
    EXPECT_EQ(state, c.state);
    EXPECT_EQ(lastTarget(), "/friendships/exists.xml?user_a=bob&user_b=carol");
  }

  // The signed-in user's own name, in any letter case, needs no request.
  const int asked = server_.requests();
  std::int32_t state = -1;
  EXPECT_EQ(client_.testFriendship(u"BoB", state), S_OK);
  EXPECT_EQ(state, ServiceClient::kFriendshipUnknown);
  EXPECT_EQ(client_.testFriendship(std::nullopt, state), E_INVALIDARG);
  EXPECT_EQ(state, ServiceClient::kFriendshipUnknown);
  EXPECT_EQ(server_.requests(), asked);
}

// A missing and an empty cursor both ask for the first page with -1, while 0 is sent as given.
// With a UserPage, an empty cursor and page 2 give page=2, page 1 goes back to cursor=-1, and
// cursor 42 with page 0 gives cursor=42.
TEST_F(ReadRequestsTest, UserListPages) {
  struct Case {
    bool friends;
    std::optional<std::u16string_view> cursor;
    const char* target;
  } cases[] = {
      {true, std::nullopt, "/statuses/friends.xml?screen_name=alice&cursor=-1"},
      {true, u"", "/statuses/friends.xml?screen_name=alice&cursor=-1"},
      {false, u"0", "/statuses/followers.xml?screen_name=alice&cursor=0"},
      {false, u"1300000000000000000",
       "/statuses/followers.xml?screen_name=alice&cursor=1300000000000000000"},
  };
  const fs::path file = folder_ / "UserList.xml";
  for (const Case& c : cases) {
    EXPECT_EQ(client_.requestUserPage(u"alice", c.friends, c.cursor, file.u16string()), S_OK);
    EXPECT_EQ(lastTarget(), c.target);
  }
  // Pages by number, for servers that ignore the cursor; the first page is always asked by cursor.
  struct PageCase {
    bool friends;
    UserPage page;
    const char* target;
  } pages[] = {
      {true, {u"", 2}, "/statuses/friends.xml?screen_name=alice&page=2"},
      {false, {u"", 7}, "/statuses/followers.xml?screen_name=alice&page=7"},
      {true, {u"", 1}, "/statuses/friends.xml?screen_name=alice&cursor=-1"},
      {true, {u"42", 0}, "/statuses/friends.xml?screen_name=alice&cursor=42"},
  };
  for (const PageCase& c : pages) {
    EXPECT_EQ(client_.requestUserPage(u"alice", c.friends, c.page, file.u16string()), S_OK);
    EXPECT_EQ(lastTarget(), c.target);
  }
  EXPECT_EQ(client_.requestUserPage(std::nullopt, true, std::nullopt, file.u16string()),
            E_INVALIDARG);
  EXPECT_EQ(client_.requestUserPage(u"alice", true, std::nullopt, std::nullopt), E_INVALIDARG);
  // Four cursor cases and four page cases make 8; the two invalid calls before this line add
  // nothing.
  EXPECT_EQ(server_.requests(), 8);
}

}  // namespace
