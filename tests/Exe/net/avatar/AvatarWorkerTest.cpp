// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <thread>

#include "Exe/net/AvatarFetch.h"
#include "Exe/net/AvatarWorker.h"
#include "Shared/http/HttpTransport.h"
#include "tests/Exe/net/avatar/AvatarTestSupport.h"
#include "tests/support/RawServer.h"
#include "tests/support/TestServer.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

TEST(AvatarWorker, FetchesMissingImagesAndRedrawsTheirRows) {
  TempCache cache;
  testing_support::TestServer server;
  // "none.png" does not fit the pattern, so the server answers it with its own 404.
  server.server().Get(R"(/avatars/(\w+)_normal\.png)",
                      [](const httplib::Request&, httplib::Response& response) {
                        response.set_content("png", "image/png");
                      });
  server.start();
  HttpTransport transport;
  // The function holds cache and transport by reference, so the run must be over before they go
  // out of scope.
  AvatarWorker worker([&](UserItem& user) {
    return fetchAvatar(user, cache.folder(), downloadWithoutCredentials(transport));
  });
  auto cached = makeUser(u"carol", server.url16("/avatars/carol_normal.png"));
  // A path that is already set marks the row as done: it is neither fetched nor redrawn.
  cached->setAvatarPath(u"/already/there.png");
  auto rows = std::make_shared<FakeRows>(std::vector<std::shared_ptr<UserItem>>{
      makeUser(u"alice", server.url16("/avatars/alice_normal.png")),
      makeUser(u"nobody", server.url16("/avatars/none.png")),  // 404: row stays as it is
      cached,
      makeUser(u"alice", server.url16("/avatars/alice_normal.png")),
  });
  ASSERT_EQ(worker.start(rows, true), S_OK);
  ASSERT_TRUE(worker.waitUntilIdle(5s));
  // The second alice row finds the first one's file: one download per user.
  EXPECT_EQ(rows->redrawn(), (std::vector<std::size_t>{0, 3}));
  // Painting is asked for once for the run, not once for each redrawn row.
  EXPECT_EQ(rows->paints(), 1);
  // One request for alice and one for the missing picture.
  EXPECT_EQ(server.requests(), 2);
  EXPECT_EQ(cached->avatarPath(), u"/already/there.png");
}

// Every picture already in the cache: measured, the walk asked the list for its count and for each
// row's user in turn, two hand-overs to the user-interface thread a row (1.4 s at 20,000 rows),
// and it looked at the cache for every row although the rows show a few people's pictures.
TEST(AvatarWorker, AWalkAsksForTheRowsOnceAndLooksUpEachAddressOnce) {
  std::vector<std::shared_ptr<UserItem>> users;
  for (int i = 0; i < 2000; ++i) {
    users.push_back(makeUser(u"u" + std::u16string(1, u'a' + i % 26),
                             i % 2 ? u"http://h/y.png" : u"http://h/x.png"));
  }
  auto rows = std::make_shared<FakeRows>(users);
  std::atomic<int> fetches{0};
  AvatarWorker worker([&fetches](UserItem& user) {
    ++fetches;
    user.setAvatarPath(user.profileImageUrl() == u"http://h/x.png" ? u"/cache/x.png"
                                                                    : u"/cache/y.png");
    return S_OK;
  });
  ASSERT_EQ(worker.start(rows, true), S_OK);
  ASSERT_TRUE(worker.waitUntilIdle(5s));
  EXPECT_EQ(rows->asked(), 2) << "once by start, once by the walk";
  EXPECT_EQ(fetches.load(), 2);
  EXPECT_EQ(users[1998]->avatarPath(), u"/cache/x.png");
  EXPECT_EQ(users[1999]->avatarPath(), u"/cache/y.png");
  EXPECT_EQ(rows->redrawn().size(), users.size());
  EXPECT_LT(rows->batches(), 10);
  EXPECT_EQ(rows->paints(), 1);
}

// A fetch that failed, or found the server's default picture (no file), is tried again for the
// next row of the same address: only a file found is shared.
TEST(AvatarWorker, OnlyAFoundFileServesTheRowsOfItsAddress) {
  std::vector<std::shared_ptr<UserItem>> users;
  for (int i = 0; i < 4; ++i) users.push_back(makeUser(u"u", u"http://h/flaky.png"));
  auto rows = std::make_shared<FakeRows>(users);
  std::atomic<int> fetches{0};
  AvatarWorker worker([&fetches](UserItem& user) {
    const int call = ++fetches;
    if (call == 1) return E_FAIL;  // the first download fails
    if (call == 2) return S_OK;    // no file, as for a default picture
    user.setAvatarPath(u"/cache/flaky.png");
    return S_OK;
  });
  ASSERT_EQ(worker.start(rows, true), S_OK);
  ASSERT_TRUE(worker.waitUntilIdle(5s));
  EXPECT_EQ(fetches.load(), 3);
  EXPECT_EQ(users[0]->avatarPath(), u"");
  EXPECT_EQ(users[3]->avatarPath(), u"/cache/flaky.png");
  EXPECT_EQ(rows->redrawn(), (std::vector<std::size_t>{1, 2, 3}));
}

TEST(AvatarWorker, NoRunWithImagesOffOrWithoutRows) {
  std::atomic<int> fetches{0};
  AvatarWorker worker([&](UserItem&) {
    ++fetches;
    return S_OK;
  });
  auto rows = std::make_shared<FakeRows>(
      std::vector<std::shared_ptr<UserItem>>{makeUser(u"bob", u"http://h/bob.png")});
  // Having nothing to do counts as success, so a caller cannot tell from the result whether a run
  // began; running() tells.
  EXPECT_EQ(worker.start(rows, false), S_OK);
  EXPECT_EQ(
      worker.start(std::make_shared<FakeRows>(std::vector<std::shared_ptr<UserItem>>{}), true),
      S_OK);
  EXPECT_EQ(worker.start(nullptr, true), S_OK);
  EXPECT_FALSE(worker.running());
  EXPECT_EQ(fetches.load(), 0);
}

// Fetches that hang until released, as a download from a silent server does.
class HangingFetch {
 public:
  // The function returned keeps a pointer to this object, which must therefore outlive the
  // worker's run and not just the worker.
  AvatarWorker::Fetch fetch() {
    return [this](UserItem& user) {
      std::unique_lock<std::mutex> lock(mutex_);
      // Recorded before the wait, so waitEntered() can tell that a fetch is now hanging.
      entered_.push_back(user.screenName());
      changed_.notify_all();
      // Waiting gives up the mutex, which lets the test call entered() and release() meanwhile.
      changed_.wait(lock, [this] { return released_; });
      user.setAvatarPath(u"/cache/" + user.screenName() + u".png");
      return S_OK;
    };
  }
  bool waitEntered(std::size_t count) {
    std::unique_lock<std::mutex> lock(mutex_);
    // Gives false after 5 seconds instead of blocking the test when the fetch never begins.
    return changed_.wait_for(lock, 5s, [&] { return entered_.size() >= count; });
  }
  void release() {
    std::lock_guard<std::mutex> guard(mutex_);
    released_ = true;
    changed_.notify_all();
  }
  std::vector<std::u16string> entered() {
    std::lock_guard<std::mutex> guard(mutex_);
    return entered_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::u16string> entered_;
  // Stays true once set, so fetches that begin after release() pass straight through.
  bool released_ = false;
};

TEST(AvatarWorker, StopsAtOnceWhileADownloadHangsAndKeepsItsRecordAlive) {
  HangingFetch hanging;
  std::weak_ptr<UserItem> watched;
  auto rows = std::make_shared<FakeRows>(std::vector<std::shared_ptr<UserItem>>{
      makeUser(u"alice", u"http://h/a.png"), makeUser(u"bob", u"http://h/b.png")});
  watched = rows->user(0);
  {
    AvatarWorker worker(hanging.fetch());
    ASSERT_EQ(worker.start(rows, true), S_OK);
    ASSERT_TRUE(hanging.waitEntered(1));
    // A replacing refresh drops the records the worker is fetching for.
    rows->replaceAll({});
    const auto asked = Clock::now();
    worker.stop();
    EXPECT_LT(Clock::now() - asked, 100ms);
    EXPECT_TRUE(worker.running());
    EXPECT_FALSE(watched.expired());
  }  // the worker object goes while its run still hangs
  hanging.release();
  const auto end = Clock::now() + 5s;
  while (!watched.expired() && Clock::now() < end) std::this_thread::sleep_for(10ms);
  EXPECT_TRUE(watched.expired());
  EXPECT_TRUE(rows->redrawn().empty());
  EXPECT_EQ(rows->paints(), 0);
  EXPECT_EQ(hanging.entered(), std::vector<std::u16string>{u"alice"});
}

TEST(AvatarWorker, AStartDuringARunStartsItOverWithTheNewRows) {
  HangingFetch hanging;
  AvatarWorker worker(hanging.fetch());
  auto first = std::make_shared<FakeRows>(std::vector<std::shared_ptr<UserItem>>{
      makeUser(u"alice", u"http://h/a.png"), makeUser(u"bob", u"http://h/b.png")});
  auto second = std::make_shared<FakeRows>(
      std::vector<std::shared_ptr<UserItem>>{makeUser(u"carol", u"http://h/c.png")});
  ASSERT_EQ(worker.start(first, true), S_OK);
  ASSERT_TRUE(hanging.waitEntered(1));
  // Accepted while alice's fetch hangs. The new rows wait until that fetch returns.
  ASSERT_EQ(worker.start(second, true), S_OK);
  hanging.release();
  ASSERT_TRUE(worker.waitUntilIdle(5s));
  // Alice belongs to the first run and carol to the second; bob is dropped with the old rows.
  EXPECT_EQ(hanging.entered(), (std::vector<std::u16string>{u"alice", u"carol"}));
  EXPECT_TRUE(first->redrawn().empty());
  EXPECT_EQ(second->redrawn(), std::vector<std::size_t>{0});
  EXPECT_EQ(second->paints(), 1);
}

TEST(AvatarWorker, StopsAtOnceWhileARealDownloadGetsNoAnswer) {
  TempCache cache;
  testing_support::RawServer silent(testing_support::RawServer::Behaviour::Silent);
  http::Timeouts timeouts;
  timeouts.stall = std::chrono::seconds(2);
  HttpTransport transport(timeouts);
  auto rows = std::make_shared<FakeRows>(std::vector<std::shared_ptr<UserItem>>{
      makeUser(u"alice", silent.url16("/avatars/alice_normal.png"))});
  AvatarWorker worker([&](UserItem& user) {
    return fetchAvatar(user, cache.folder(), downloadWithoutCredentials(transport));
  });
  ASSERT_EQ(worker.start(rows, true), S_OK);
  const auto end = Clock::now() + 5s;
  while (silent.accepted() == 0 && Clock::now() < end) std::this_thread::sleep_for(10ms);
  ASSERT_EQ(silent.accepted(), 1);
  const auto asked = Clock::now();
  worker.stop();
  EXPECT_LT(Clock::now() - asked, 100ms);
  // The run ends by itself once the transport gives up on the silent server.
  ASSERT_TRUE(worker.waitUntilIdle(10s));
  EXPECT_TRUE(rows->redrawn().empty());
  EXPECT_EQ(rows->user(0)->avatarPath(), u"");
  EXPECT_TRUE(cache.files().empty());
}

}  // namespace
