// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include "Exe/net/ServiceClient.h"
#include "tests/Exe/net/FakeHooks.h"
#include "tests/support/TestServer.h"

namespace {

namespace fs = std::filesystem;
using testing_support::TestServer;
using Calls = std::vector<std::string>;

class ServiceClientTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time apart. Tests within one
    // process share the path, so TearDown has to empty it.
    root_ = fs::temp_directory_path() / ("quorbit-client-" + std::to_string(::getpid()));
    fs::create_directories(root_);
    server_.server().Get("/statuses/friends_timeline.xml",
                         [this](const httplib::Request&, httplib::Response& response) {
                           response.status = status_.load();
                           response.set_content("<statuses/>", "text/xml");
                         });
    server_.start();
    hooks_.base = server_.url16("/");
    client_.setHooks(&hooks_);
  }
  void TearDown() override { fs::remove_all(root_); }

  // A foreground load that the service answered with status.
  void load(int status) {
    // Set before the request goes out, because the handler reads it while answering.
    status_ = status;
    const fs::path file = root_ / "Tweets.xml";
    client_.requestTimeline(TimelineKind::Tweets, std::nullopt, file.u16string(), std::nullopt);
  }

  TestServer server_;
  // Atomic because the test thread writes it and the server's handler reads it on another thread.
  std::atomic<int> status_{200};
  fs::path root_;
  FakeHooks hooks_;
  ServiceClient client_;
};

TEST_F(ServiceClientTest, CreatesThePrivateCacheFolderUnderTheApplicationDataFolder) {
  // Neither "missing" nor "cache" exists yet, so the call has to create the parents as well as its
  // own folder.
  const fs::path cache = root_ / "missing" / "cache";
  ::setenv("XDG_CACHE_HOME", (cache.string() + "/").c_str(), 1);
  ASSERT_EQ(client_.createCacheDirectory(), S_OK);
  EXPECT_EQ(client_.cacheDirectory(), (cache / "Quorbit").u16string() + u"/");
  struct stat info {};
  ASSERT_EQ(::stat((cache / "Quorbit").c_str(), &info), 0);
  // The mask drops the file type bits that st_mode also holds; 0700 leaves access to the owner
  // alone.
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  EXPECT_EQ(client_.createCacheDirectory(), S_OK);  // it exists already

  // A relative setting is no setting: the folder under the home folder is used.
  ::setenv("XDG_CACHE_HOME", "relative/cache", 1);
  ::setenv("HOME", root_.c_str(), 1);
  ASSERT_EQ(client_.createCacheDirectory(), S_OK);
  EXPECT_EQ(client_.cacheDirectory(), (root_ / ".cache" / "Quorbit").u16string() + u"/");

  std::ofstream(root_ / "file") << "not a folder";
  ::setenv("XDG_CACHE_HOME", (root_ / "file").c_str(), 1);
  // A plain file stands where the parent folder should be, so nothing can be created below it.
  EXPECT_EQ(client_.createCacheDirectory(), E_FAIL);
  ::setenv("XDG_CACHE_HOME", ("/" + std::string(300, 'c')).c_str(), 1);
  // One name of 300 characters cannot be created on the usual Linux file systems, which allow 255
  // bytes per name.
  EXPECT_EQ(client_.createCacheDirectory(), E_FAIL);
}

TEST_F(ServiceClientTest, TheMentionFollowsTheSignedInUser) {
  const MentionSource& source = client_;
  // No user is signed in yet, which is reported differently from a name that is too long (E_FAIL
  // below).
  EXPECT_EQ(client_.buildMention(), E_INVALIDARG);
  EXPECT_FALSE(source.mention().has_value());

  ASSERT_EQ(client_.setCredentials(u"alice", u"pw"), S_OK);
  ASSERT_EQ(client_.buildMention(), S_OK);
  EXPECT_EQ(source.mention(), u"@alice");

  // "@" and 48 characters fill the 50 units with the terminator; one more does not fit.
  ASSERT_EQ(client_.setCredentials(std::u16string(48, u'n'), u"pw"), S_OK);
  EXPECT_EQ(client_.buildMention(), S_OK);
  ASSERT_EQ(client_.setCredentials(std::u16string(49, u'n'), u"pw"), S_OK);
  // "@", 49 characters and the terminator need 51 units. The failure also drops the mention built
  // for the 48-character name, so no earlier user's mention lingers.
  EXPECT_EQ(client_.buildMention(), E_FAIL);
  EXPECT_FALSE(source.mention().has_value());
}

TEST_F(ServiceClientTest, TheFirstAcceptedLoadRemembersTheSignInOnce) {
  ASSERT_EQ(client_.setCredentials(u"alice", u"pw"), S_OK);
  load(200);
  EXPECT_EQ(client_.afterLoad(S_OK), S_OK);
  EXPECT_EQ(client_.confirmed(), 1);
  load(200);
  // The second accepted load adds no calls: the list below holds one remembering and one pair of
  // messages for both loads.
  EXPECT_EQ(client_.afterLoad(S_OK), S_OK);
  EXPECT_EQ(hooks_.calls, (Calls{"rememberSignIn alice password", "showOneTimeMessage 300",
                                 "showOneTimeMessage 301"}));
}

// A first load that failed without a refusal (the service unreachable, an HTTP 500) remembered
// credentials that the service had never accepted.
TEST_F(ServiceClientTest, ALoadThatFailedRemembersNothing) {
  ASSERT_EQ(client_.setCredentials(u"alice", u"pw"), S_OK);
  load(500);
  // S_OK here although the load failed: the return value reports how the follow-up went, not the
  // load itself.
  EXPECT_EQ(client_.afterLoad(E_FAIL), S_OK);
  EXPECT_EQ(client_.confirmed(), 0);
  EXPECT_TRUE(hooks_.calls.empty());
  load(200);
  EXPECT_EQ(client_.afterLoad(S_OK), S_OK);
  EXPECT_EQ(client_.confirmed(), 1);
}

TEST_F(ServiceClientTest, ARefusedLoadAsksForTheSignInAgain) {
  ASSERT_EQ(client_.setCredentials(u"alice", u"wrong"), S_OK);
  load(401);
  // The load's result is S_OK, so the refusal can only come from the 401 that the client kept from
  // its request.
  EXPECT_EQ(client_.afterLoad(S_OK), S_OK);
  EXPECT_EQ(client_.confirmed(), 0);
  EXPECT_EQ(hooks_.calls, (Calls{"askSignIn alice password"}));
}

TEST_F(ServiceClientTest, AFailedRememberingIsTriedAgainAfterTheNextLoad) {
  ASSERT_EQ(client_.setCredentials(u"alice", u"pw"), S_OK);
  hooks_.rememberResult = E_FAIL;
  load(200);
  EXPECT_EQ(client_.afterLoad(S_OK), E_FAIL);
  EXPECT_EQ(client_.confirmed(), 0);
  hooks_.rememberResult = S_OK;
  // No new load() is made. The client still holds the accepted status, and confirmed() is 0, so
  // remembering is tried a second time; the messages follow only once it succeeds.
  EXPECT_EQ(client_.afterLoad(S_OK), S_OK);
  EXPECT_EQ(client_.confirmed(), 1);
  EXPECT_EQ(hooks_.calls, (Calls{"rememberSignIn alice password", "rememberSignIn alice password",
                                 "showOneTimeMessage 300", "showOneTimeMessage 301"}));
}

TEST_F(ServiceClientTest, SigningOutPurgesTheCacheAndForgetsTheUser) {
  ::setenv("XDG_CACHE_HOME", root_.c_str(), 1);
  ASSERT_EQ(client_.createCacheDirectory(), S_OK);
  ASSERT_EQ(client_.setCredentials(u"alice", u"pw"), S_OK);
  ASSERT_EQ(client_.buildMention(), S_OK);
  load(200);
  ASSERT_EQ(client_.afterLoad(S_OK), S_OK);
  // Drops the calls made while signing in, so the comparison below sees only those of signOut().
  hooks_.calls.clear();

  client_.signOut();
  const std::string folder = (root_ / "Quorbit").string() + "/";
  // The order matters: the wait comes before the purge, and the restore comes last.
  EXPECT_EQ(hooks_.calls, (Calls{"wait", "purgeCache " + folder + " some", "restore"}));
  EXPECT_FALSE(client_.userName().has_value());
  EXPECT_FALSE(client_.password().has_value());
  EXPECT_FALSE(client_.mention().has_value());
  EXPECT_EQ(client_.confirmed(), 0);
  // The folder path outlives the signed-in user, unlike the name, password and mention.
  EXPECT_EQ(client_.cacheDirectory(), (root_ / "Quorbit").u16string() + u"/");
}

}  // namespace
