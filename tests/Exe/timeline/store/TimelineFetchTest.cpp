// SPDX-License-Identifier: GPL-3.0-or-later
// A timeline store refreshed from the real local service: when it asks, what it asks for, and what
// it keeps when the service fails.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Exe/net/ServiceClient.h"
#include "Exe/timeline/TimelineStore.h"
#include "Platform/base/Text.h"
#include "Platform/clock/SystemClock.h"
#include "tests/Service/ServiceHarness.h"

namespace {

using quorbit::service::test::HttpClient;
using quorbit::service::test::HttpRequest;
using quorbit::service::test::ServiceProcess;

class ServiceAt : public ServiceClientHooks {
 public:
  ServiceAt(std::u16string base, std::int32_t count) : base_(std::move(base)), count_(count) {}
  std::u16string apiBase() const override { return base_; }
  std::int32_t timelineCount() const override { return count_; }

 private:
  std::u16string base_;
  std::int32_t count_;
};

// The real client, with a record of the timeline requests that reached it.
class RecordingClient : public ServiceClient {
 public:
  struct Call {
    TimelineKind kind;
    std::optional<std::u16string> sinceId;
  };

  // The call is recorded before the since id may be dropped, so the record shows what the store
  // asked for even when the request goes out without it. The text is copied, so tests can compare
  // it after the call.
  HRESULT requestTimeline(TimelineKind kind, OptionalText screenName, OptionalText filePath,
                          OptionalText sinceId) override {
    calls.push_back({kind, sinceId ? std::optional<std::u16string>(*sinceId) : std::nullopt});
    if (ignoreSinceId) sinceId.reset();  // a server that answers as if it had not been given
    return ServiceClient::requestTimeline(kind, screenName, filePath, sinceId);
  }

  std::vector<Call> calls;
  bool ignoreSinceId = false;
};

class TimelineFetchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(service_.running());
    cache_ = std::filesystem::temp_directory_path() / ("quorbit-fetch-" + std::to_string(getpid()));
    // The cache root is redirected before the client creates its directory, and the hooks are set
    // before the client is used.
    setenv("XDG_CACHE_HOME", cache_.c_str(), 1);
    useCount(20);
    ASSERT_EQ(client_.createCacheDirectory(), S_OK);
    ASSERT_EQ(client_.setCredentials(u"demo", text::fromUtf8(service_.password())), S_OK);
    ASSERT_EQ(client_.buildMention(), S_OK);
    // The clock is pinned to 10:00:00, so a test decides by itself how much time passes between
    // two fetches.
    setClock(10, 0, 0);
  }

  void TearDown() override {
    wallclock::setTestNow(std::nullopt);
    // Every fault a test set, whatever its path: the service is shared by the whole suite.
    control("_control/faults/clear");
    client_.destroy();
    std::filesystem::remove_all(cache_);
  }

  void useCount(std::int32_t count) {
    // The client is given a bare pointer while hooks_ owns the object. The new pointer has to be
    // handed over right after the old object is replaced, before the client is used again.
    hooks_ = std::make_unique<ServiceAt>(text::fromUtf8(service_.url("")), count);
    client_.setHooks(hooks_.get());
  }

  static void setClock(int hour, int minute, int second) {
    // The date is fixed and only the time of day varies, so steps between two settings are plain
    // differences within one day.
    wallclock::setTestNow(CalendarFields{2026, 12, 22, hour, minute, second});
  }

  void fault(const std::string& path, const std::string& kind) {
    control("_control/fault?path=" + path + "&kind=" + kind);
  }

  static void control(const std::string& path) {
    HttpRequest request;
    request.method = "POST";
    request.url = service_.url(path);
    const auto reply = HttpClient().send(request);
    ASSERT_EQ(reply.status, 200) << path << ": " << reply.body;
  }

  static ServiceProcess service_;
  std::filesystem::path cache_;
  std::unique_ptr<ServiceAt> hooks_;
  // Declared after hooks_, so it is destroyed first, while the hooks it points to still exist.
  RecordingClient client_;
};

// Constructed once before the tests run; SetUp then only checks that it is running.
ServiceProcess TimelineFetchTest::service_;

TEST_F(TimelineFetchTest, FirstFetchAsksWholeThenWaitsTwoMinutesUnlessForced) {
  TimelineStore store(TimelineKind::Tweets, &client_);
  ASSERT_EQ(store.fetch(false), S_OK);
  ASSERT_EQ(client_.calls.size(), 1u);
  EXPECT_FALSE(client_.calls[0].sinceId.has_value());
  EXPECT_EQ(store.parsedCount(), 20);
  EXPECT_EQ(store.count(), 20u);
  EXPECT_TRUE(store.mergeMode());
  // Entry 0 is the newest, and its id becomes the since id of the next request.
  const std::u16string newest = store.entryAt(0)->id();
  EXPECT_EQ(store.sinceId(), newest);
  EXPECT_TRUE(std::filesystem::exists(text::toUtf8(store.cacheFilePath())));

  setClock(10, 1, 0);  // 60 seconds later
  ASSERT_EQ(store.fetch(false), S_OK);
  EXPECT_EQ(client_.calls.size(), 1u) << "no request within 120 seconds";
  // A fetch that is skipped still succeeds, but it resets the parsed count from 20 to 0, so the
  // earlier answer is not reported as new again.
  EXPECT_EQ(store.parsedCount(), 0);

  ASSERT_EQ(store.fetch(true), S_OK);
  ASSERT_EQ(client_.calls.size(), 2u);
  EXPECT_EQ(client_.calls[1].sinceId, newest);
  EXPECT_EQ(store.parsedCount(), 0) << "nothing newer was posted";
  EXPECT_EQ(store.count(), 20u);

  // This is 121 seconds after the forced fetch at 10:01:00 and 181 after the first one, so the
  // wait is over counted from either.
  setClock(10, 3, 1);  // more than 120 seconds after the last fetch
  ASSERT_EQ(store.fetch(false), S_OK);
  EXPECT_EQ(client_.calls.size(), 3u);
}

TEST_F(TimelineFetchTest, AStoreOfMoreThanAHundredEntriesIsReplacedWhole) {
  // 101 is the smallest count above the limit of a hundred. The second request then carries no
  // since id, and its answer replaces the entries instead of being merged in front of them.
  useCount(101);
  TimelineStore store(TimelineKind::Tweets, &client_);
  ASSERT_EQ(store.fetch(false), S_OK);
  ASSERT_EQ(store.count(), 101u);
  ASSERT_EQ(store.fetch(true), S_OK);
  ASSERT_EQ(client_.calls.size(), 2u);
  EXPECT_FALSE(client_.calls[1].sinceId.has_value());
  // The same 101 entries come back. A merge would count none of them as new, while a replacement
  // counts them all.
  EXPECT_EQ(store.parsedCount(), 101) << "the replacing answer counts every entry";
  EXPECT_EQ(store.count(), 101u);
}

// A replace asked for (after a block, whose user's entries must go) is the next fetch's, even
// when that fetch is forced or comes after one that failed; the one after merges again.
TEST_F(TimelineFetchTest, AReplaceAskedForHoldsUntilAFetchHasMadeIt) {
  TimelineStore store(TimelineKind::Tweets, &client_);
  ASSERT_EQ(store.fetch(false), S_OK);
  store.setMergeMode(false);
  fault("/statuses/friends_timeline.xml", "status:500");
  EXPECT_TRUE(FAILED(store.fetch(true)));
  fault("/statuses/friends_timeline.xml", "none");
  ASSERT_EQ(store.fetch(true), S_OK);
  ASSERT_EQ(client_.calls.size(), 3u);
  EXPECT_FALSE(client_.calls[1].sinceId.has_value());
  EXPECT_FALSE(client_.calls[2].sinceId.has_value());
  EXPECT_EQ(store.parsedCount(), 20) << "the replacing answer counts every entry";
  EXPECT_EQ(store.count(), 20u);
  ASSERT_EQ(store.fetch(true), S_OK);
  EXPECT_TRUE(client_.calls[3].sinceId.has_value());
}

TEST_F(TimelineFetchTest, FavoritesAndAUserTimelineAreAlwaysAskedWhole) {
  TimelineStore favorites(TimelineKind::Favorites, &client_);
  ASSERT_EQ(favorites.fetch(false), S_OK);
  ASSERT_TRUE(favorites.sinceId().has_value()) << "set by the parse, never sent";
  const std::size_t held = favorites.count();
  ASSERT_GT(held, 0u);
  ASSERT_EQ(favorites.fetch(true), S_OK);
  EXPECT_FALSE(client_.calls.back().sinceId.has_value());
  // An unchanged count shows that the second answer replaced the first and was not added to it.
  EXPECT_EQ(favorites.count(), held);
  EXPECT_EQ(favorites.parsedCount(), static_cast<std::int32_t>(held));

  TimelineStore alice(TimelineKind::UserTimeline, &client_);
  EXPECT_EQ(alice.fetch(false), E_INVALIDARG) << "a user's timeline needs its user";
  // The two calls are those of the favorites store: a missing user is refused before any request
  // is made.
  EXPECT_EQ(client_.calls.size(), 2u);
  ASSERT_EQ(alice.setScreenName(u"alice"), S_OK);
  ASSERT_EQ(alice.fetch(false), S_OK);
  ASSERT_GT(alice.count(), 0u);
  EXPECT_EQ(alice.entryAt(0)->screenName(), u"alice");
  EXPECT_EQ(std::filesystem::path(text::toUtf8(alice.cacheFilePath())).filename(),
            "alice_Timeline.xml");
}

TEST_F(TimelineFetchTest, AScreenNameNeverLeadsTheAnswerFileOutOfTheCacheFolder) {
  // The name becomes part of the file name, as in alice_Timeline.xml, so separators and ".." could
  // change the folder. Setting such a name succeeds; the fetch refuses it, and no request reaches
  // the client.
  for (const char16_t* name : {u"../x", u"a/b", u"..", u"a\\b"}) {
    TimelineStore store(TimelineKind::UserTimeline, &client_);
    ASSERT_EQ(store.setScreenName(name), S_OK);
    EXPECT_EQ(store.fetch(false), E_INVALIDARG) << text::toUtf8(name);
  }
  EXPECT_TRUE(client_.calls.empty());
}

TEST_F(TimelineFetchTest, FailuresKeepHeldEntriesAndLeaveNoAnswerFile) {
  TimelineStore store(TimelineKind::Mentions, &client_);
  fault("/statuses/mentions.xml", "status:500");
  // The same server error gives E_FAIL here and S_OK further down. The difference is whether the
  // store holds entries it can go on showing.
  EXPECT_EQ(store.fetch(false), E_FAIL) << "nothing held: the failure is reported";
  EXPECT_FALSE(std::filesystem::exists(text::toUtf8(store.cacheFilePath())));

  fault("/statuses/mentions.xml", "none");
  ASSERT_EQ(store.fetch(false), S_OK);
  const std::size_t held = store.count();
  ASSERT_GT(held, 0u);
  using Failure = TimelineStore::Failure;
  for (const auto& [kind, failure] :
       {std::pair{"status:500", Failure::ServerError}, std::pair{"truncate", Failure::Unreachable},
        std::pair{"drop", Failure::Unreachable}}) {
    fault("/statuses/mentions.xml", kind);
    EXPECT_EQ(store.fetch(true), S_OK) << kind << ": held entries stay, no message";
    EXPECT_EQ(store.count(), held) << kind;
    EXPECT_EQ(store.parsedCount(), 0) << kind;
    EXPECT_EQ(store.refreshFailure(), failure) << kind << ": the list can tell the user";
    // After the good fetch, a failure must leave neither a partial answer nor the earlier file
    // behind.
    EXPECT_FALSE(std::filesystem::exists(text::toUtf8(store.cacheFilePath()))) << kind;
  }
}

TEST_F(TimelineFetchTest, AWrongPasswordOnAMergeIsSuccessButMarksTheTransport) {
  TimelineStore store(TimelineKind::DMReceived, &client_);
  ASSERT_EQ(store.fetch(false), S_OK);
  ASSERT_EQ(client_.authenticationFailed(), 0);
  ASSERT_EQ(client_.setCredentials(u"demo", u"not-the-password"), S_OK);
  // Entries are held, so the refused login does not show in the result. A caller has to look at
  // authenticationFailed, which goes from 0 to 1.
  EXPECT_EQ(store.fetch(true), S_OK);
  EXPECT_EQ(client_.authenticationFailed(), 1);
}

// A broken answer emptied a replacing store (the user's favorites turned into "nothing here"),
// and a broken merge left part of the answer in front, to be merged a second time.
TEST_F(TimelineFetchTest, AnAnswerThatBreaksOffLeavesTheStoreAsItWas) {
  // One kind replaces its entries and the other merges new ones in front, so both ways of taking
  // in an answer meet a broken one.
  for (const auto& [kind, path] :
       {std::pair{TimelineKind::Favorites, "/favorites.xml"},
        std::pair{TimelineKind::Tweets, "/statuses/friends_timeline.xml"}}) {
    SCOPED_TRACE(path);
    TimelineStore store(kind, &client_);
    ASSERT_EQ(store.fetch(false), S_OK);
    const std::size_t held = store.count();
    const auto newest = store.entryAt(0);
    const auto sinceId = store.sinceId();
    fault(path, "malformed");
    // Unlike a server or connection failure, an answer that arrives but cannot be read is reported
    // even though entries are held.
    EXPECT_TRUE(FAILED(store.fetch(true)));
    EXPECT_EQ(store.refreshFailure(), TimelineStore::Failure::Unreadable);
    EXPECT_EQ(store.count(), held);
    EXPECT_EQ(store.entryAt(0), newest);
    // Only the merging kind is checked, because favorites never send their since id.
    if (kind == TimelineKind::Tweets) {
      EXPECT_EQ(store.sinceId(), sinceId) << "merges go on";
    }
    EXPECT_EQ(store.parsedCount(), 0);
    fault(path, "none");
    // The next good fetch must clear the failure. If part of the broken answer had stayed, the
    // count would now be too high.
    ASSERT_EQ(store.fetch(true), S_OK);
    EXPECT_EQ(store.refreshFailure(), TimelineStore::Failure::None);
    EXPECT_EQ(store.count(), held) << "no entry is held twice";
  }
}

TEST_F(TimelineFetchTest, AServerThatIgnoresSinceIdAddsNoEntryTwice) {
  client_.ignoreSinceId = true;
  TimelineStore store(TimelineKind::Mentions, &client_);
  ASSERT_EQ(store.fetch(false), S_OK);
  const std::size_t held = store.count();
  ASSERT_GT(held, 0u);
  ASSERT_EQ(store.fetch(true), S_OK);
  // The store did send a since id; the client dropped it afterwards. The full answer therefore
  // repeats held entries, and the store itself has to leave out the ones it knows.
  EXPECT_TRUE(client_.calls.back().sinceId.has_value());
  EXPECT_EQ(store.count(), held);
  EXPECT_EQ(store.parsedCount(), 0) << "nothing new, so no alert";
}

// A server that posts its own notice of each follow into the timelines: the notice comes back
// marked, what people wrote does not.
TEST(OtherServerTimeline, FollowNoticeIsMarkedAsActivity) {
  // This test starts its own process, because the shared service runs without this dialect.
  ServiceProcess service({"--dialect", "gnusocial"});
  ASSERT_TRUE(service.running());
  // The follow has to happen before the fetch, so that its notice is the newest entry and lands at
  // index 0.
  ASSERT_EQ(HttpClient().postAs(service, "friendships/create.xml?id=reader20").status, 200);
  const auto cache =
      std::filesystem::temp_directory_path() / ("quorbit-notice-" + std::to_string(getpid()));
  setenv("XDG_CACHE_HOME", cache.c_str(), 1);
  ServiceAt hooks(text::fromUtf8(service.url("")), 5);
  ServiceClient client;
  client.setHooks(&hooks);
  ASSERT_EQ(client.createCacheDirectory(), S_OK);
  ASSERT_EQ(client.setCredentials(u"demo", text::fromUtf8(service.password())), S_OK);
  {
    // The inner block ends the store's life before the client it points to is destroyed.
    TimelineStore store(TimelineKind::Tweets, &client);
    ASSERT_EQ(store.fetch(true), S_OK);
    ASSERT_EQ(store.count(), 5u);
    EXPECT_TRUE(store.entryAt(0)->activity());
    EXPECT_TRUE(text::contains(store.entryAt(0)->text(), u"started following Reader 20 ("));
    // With a count of 5, index 0 is the notice and the other four are ordinary entries, which must
    // stay unmarked.
    for (std::size_t i = 1; i < store.count(); ++i) EXPECT_FALSE(store.entryAt(i)->activity());
  }
  client.destroy();
  std::filesystem::remove_all(cache);
}

}  // namespace
