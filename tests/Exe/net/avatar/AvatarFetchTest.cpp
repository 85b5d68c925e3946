// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>

#include "Exe/net/AvatarFetch.h"
#include "Exe/net/PictureAddresses.h"
#include "Exe/net/ServiceClient.h"
#include "Platform/base/Text.h"
#include "Shared/http/HttpTransport.h"
#include "tests/Exe/net/avatar/AvatarTestSupport.h"
#include "tests/support/LargeBody.h"
#include "tests/support/TestServer.h"

namespace {

// The escape ends at "P", which is no hexadecimal digit, so the first byte is 0x89 alone.
constexpr char kPicture[] = "\x89PNG picture bytes";

// Compares character by character, with "#" in the pattern standing for one lower-case hexadecimal
// digit: "x-0a1b2c3d.png" fits "x-########.png", while "x-0A1B2C3D.png" does not.
bool matchesPattern(std::u16string_view text, std::u16string_view pattern) {
  // Equal lengths let the loop index both strings, and make an empty pattern match only an empty
  // path.
  if (text.size() != pattern.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool hex = (text[i] >= u'0' && text[i] <= u'9') || (text[i] >= u'a' && text[i] <= u'f');
    if (pattern[i] == u'#' ? !hex : text[i] != pattern[i]) return false;
  }
  return true;
}

TEST(AvatarFilePath, KeepsOnlySafeCharactersAndStaysInTheCacheFolder) {
  const std::u16string cache = u"/home/u/.cache/Quorbit/";
  struct Case {
    std::u16string screenName;
    std::u16string url;
    std::u16string expected;  // empty: no file name; "#" stands for a hexadecimal digit
  };
  const Case cases[] = {
      {u"bob", u"http://127.0.0.1:8180/avatars/bob_normal.png", cache + u"bob.png"},
      {u"Bob_1", u"http://h/p/A.JPEG", cache + u"Bob_1.jpeg"},
      // The profile view's full-size picture has a file of its own beside the row's.
      {u"bob", u"http://127.0.0.1:8180/avatars/bob_original.png", cache + u"bob-original.png"},
      {u"../x", u"http://h/a_original.png", cache + u"x-########-original.png"},
      {u"bob", u"http://h/a_original.d/a.png", cache + u"bob.png"},
      // A name that had to be cleaned carries a short hash of the name as it came.
      {u"../x", u"http://h/a.png", cache + u"x-########.png"},
      {u"a/b", u"http://h/a.png", cache + u"ab-########.png"},
      {u"..", u"http://h/a.png", u""},
      {u"", u"http://h/a.png", u""},
      // Only the extensions of pictures are kept; anything else gets a fixed one.
      {u"bob", u"http://h/pic.png?x=/y", cache + u"bob.png"},
      {u"bob", u"http://h/pic.gif#../../z", cache + u"bob.gif"},
      {u"bob", u"http://h/img.png%00.sh", cache + u"bob.img"},
      {u"bob", u"http://h/pic.sh", cache + u"bob.img"},
      {u"bob", u"http://h/pic.png%2F..%2Fevil", cache + u"bob.img"},
      {u"bob", u"http://h/pic.toolongextension", cache + u"bob.img"},
      {u"bob", u"http://h/file.", cache + u"bob.img"},
      // No extension in the file part of the address: the host's dots do not count.
      {u"bob", u"http://127.0.0.1:8180/avatars/bob", u""},
      {u"bob", u"http://img.example.com", u""},
      {u"bob", u"http://h/dir.d/file", u""},
      {u"bob", u"http://h/file./x", u""},
  };
  for (const Case& c : cases) {
    const std::u16string path = avatarFilePath(cache, c.screenName, c.url);
    EXPECT_TRUE(matchesPattern(path, c.expected)) << std::string(c.url.begin(), c.url.end());
    if (!path.empty()) {
      EXPECT_EQ(path.find(u'/', cache.size()), std::u16string::npos);
    }
  }
  // Without an absolute cache folder no name is made (it would land in the current folder).
  EXPECT_EQ(avatarFilePath(u"", u"bob", u"http://h/a.png"), u"");
  EXPECT_EQ(avatarFilePath(u"cache/", u"bob", u"http://h/a.png"), u"");
  EXPECT_EQ(avatarFilePath(u"/cache", u"bob", u"http://h/a.png"), u"");
  // The path fits the 260-character buffers or is not made.
  const std::u16string deep = u"/" + std::u16string(252, u'd') + u"/";
  EXPECT_EQ(avatarFilePath(deep, u"bob", u"http://h/a.png"), u"");
}

// Names that clean to the same characters shared one file: one user's picture showed for another.
TEST(AvatarFilePath, DistinctNamesNeverShareAFile) {
  const std::u16string cache = u"/c/";
  std::set<std::u16string> paths;
  // Apart from the first, these names lose characters and come down to "x", so only the added hash
  // keeps their files apart.
  const char16_t* names[] = {u"x", u"../x", u"x/", u"/x", u"x\u00e9", u"x\u00e8", u"x\\", u"x.."};
  for (const char16_t* name : names) {
    const std::u16string path = avatarFilePath(cache, name, u"http://h/a.png");
    EXPECT_FALSE(path.empty());
    paths.insert(path);
  }
  EXPECT_EQ(paths.size(), std::size(names));
  // The names differ only in the 81st character, so however a long name is shortened, its end must
  // still count.
  const std::u16string longName(80, u'n');
  EXPECT_NE(avatarFilePath(cache, longName, u"http://h/a.png"),
            avatarFilePath(cache, longName + u"m", u"http://h/a.png"));
}

class AvatarFetchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server_.server().Get(R"(/avatars/(\w+)_normal\.png)",
                         [this](const httplib::Request& request, httplib::Response& response) {
                           // Counts instead of failing here, because the handler runs on the
                           // server's thread; the tests check the total afterwards.
                           if (request.has_header("Authorization")) ++withCredentials_;
                           response.set_content(kPicture, sizeof(kPicture) - 1, "image/png");
                         });
    // The pattern above needs "_normal", so it does not match this path and the 404 is really
    // sent.
    server_.server().Get("/avatars/missing.png", [](const httplib::Request&, httplib::Response& r) {
      r.status = 404;
      r.set_content("not here", "text/plain");
    });
    server_.start();
    ASSERT_EQ(transport_.setCredentials(u"alice", u"secret"), S_OK);
  }

  HRESULT fetch(UserItem& user) {
    return fetchAvatar(user, cache_.folder(), downloadWithoutCredentials(transport_));
  }
  std::u16string url(const std::string& path) const { return server_.url16(path); }

  TempCache cache_;
  testing_support::TestServer server_;
  HttpTransport transport_;
  std::atomic<int> withCredentials_{0};
};

// Copies the path unit by unit into bytes, which is correct only for ASCII paths such as the ones
// used here. A file that cannot be opened reads as empty.
std::string contents(const std::u16string& path) {
  std::ifstream in(std::string(path.begin(), path.end()), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(AvatarFetchTest, DownloadsOncePerUserWithoutCredentialsAndReusesTheFile) {
  auto bob = makeUser(u"bob", url("/avatars/bob_normal.png"));
  // A separate record with the same name and address: the file on disk is what gets reused, not
  // anything held in the first record.
  auto bobAgain = makeUser(u"bob", url("/avatars/bob_normal.png"));
  auto twin = makeUser(u"bobs_twin", url("/avatars/bob_normal.png"));
  EXPECT_EQ(fetch(*bob), S_OK);
  EXPECT_EQ(bob->avatarPath(), cache_.folder() + u"bob.png");
  EXPECT_EQ(contents(bob->avatarPath()), std::string(kPicture));
  EXPECT_EQ(fetch(*bobAgain), S_OK);
  EXPECT_EQ(bobAgain->avatarPath(), bob->avatarPath());
  EXPECT_EQ(server_.requests(), 1);
  // Same address, another user: a file of their own.
  EXPECT_EQ(fetch(*twin), S_OK);
  EXPECT_EQ(twin->avatarPath(), cache_.folder() + u"bobs_twin.png");
  EXPECT_EQ(server_.requests(), 2);
  EXPECT_EQ(withCredentials_.load(), 0);
}

TEST_F(AvatarFetchTest, DefaultImagesAreNeverDownloaded) {
  auto user = makeUser(u"newbie", url("/images/default_profile_normal.png"));
  // A marker value, to show that a default image leaves the path as it was instead of clearing it.
  user->setAvatarPath(u"kept");
  EXPECT_EQ(fetch(*user), S_OK);
  EXPECT_EQ(user->avatarPath(), u"kept");
  EXPECT_EQ(server_.requests(), 0);
}

TEST_F(AvatarFetchTest, FailuresEmptyTheAvatarPathAndLeaveNoFile) {
  struct Case {
    const char* what;
    std::u16string screenName;
    std::u16string imageUrl;
  };
  const Case cases[] = {
      {"404", u"bob", url("/avatars/missing.png")},
      {"nobody listens", u"bob", u"http://127.0.0.1:1/avatars/bob_normal.png"},
      {"no address", u"bob", u""},
      {"no extension", u"bob", url("/avatars/bob")},
      {"no safe name", u"../..", url("/avatars/bob_normal.png")},
  };
  for (const Case& c : cases) {
    auto user = makeUser(c.screenName, c.imageUrl);
    // A path from an earlier fetch is set first; otherwise an empty path afterwards would not show
    // that the failure cleared it.
    user->setAvatarPath(u"/stale/path.png");
    EXPECT_TRUE(FAILED(fetch(*user))) << c.what;
    EXPECT_EQ(user->avatarPath(), u"") << c.what;
  }
  // Neither a partly written file nor the text of the 404 answer may stay behind, as a later fetch
  // would take it for the picture.
  EXPECT_TRUE(cache_.files().empty());
}

// A server named a profile picture of a PNG head and then zeros, with no length: the whole body
// went to the cache folder and stayed there as the avatar. Profile pictures stop at 1 MB.
TEST_F(AvatarFetchTest, APictureLargerThanAMegabyteIsNotKept) {
  testing_support::TestServer large;
  auto exact = std::make_shared<testing_support::LargeBodyRecord>();
  auto over = std::make_shared<testing_support::LargeBodyRecord>();
  testing_support::serveLargePicture(large.server(), "/avatars/exact.png", 1024 * 1024,
                                     testing_support::BodyLength::Unnamed, exact);
  testing_support::serveLargePicture(large.server(), "/avatars/large.png", 20 * 1024 * 1024,
                                     testing_support::BodyLength::Unnamed, over);
  large.start();
  auto fits = makeUser(u"fits", large.url16("/avatars/exact.png"));
  EXPECT_EQ(fetch(*fits), S_OK);
  EXPECT_EQ(fits->avatarPath(), cache_.folder() + u"fits.png");
  auto big = makeUser(u"big", large.url16("/avatars/large.png"));
  big->setAvatarPath(u"/stale/path.png");
  EXPECT_EQ(fetch(*big), E_FAIL);
  EXPECT_EQ(big->avatarPath(), u"");
  EXPECT_EQ(cache_.files(), (std::vector<std::string>{"cache/fits.png", "cache/fits.png.url"}));
  EXPECT_FALSE(over->finished.load()) << "the download stops at the limit";
}

// What a download without a limit left in the cache is not shown again: it is fetched anew.
TEST_F(AvatarFetchTest, ACachedPictureBeyondTheLimitIsFetchedAgain) {
  const std::string left = cache_.folder8() + "bob.png";
  std::ofstream(left, std::ios::binary) << std::string(2 * 1024 * 1024, '\0');
  auto bob = makeUser(u"bob", url("/avatars/bob_normal.png"));
  EXPECT_EQ(fetch(*bob), S_OK);
  EXPECT_EQ(bob->avatarPath(), cache_.folder() + u"bob.png");
  EXPECT_EQ(contents(bob->avatarPath()), std::string(kPicture));
  EXPECT_EQ(server_.requests(), 1);
}

// GNU social's default picture carries no mark of its own, so every user showing it had it
// downloaded again; users sharing an address now share its file, once per run.
TEST_F(AvatarFetchTest, UsersSharingAnAddressShareOneDownload) {
  PictureAddresses shared;
  const std::u16string address = url("/avatars/default_normal.png");
  auto first = makeUser(u"first", address);
  auto second = makeUser(u"second", address);
  auto other = makeUser(u"other", url("/avatars/other_normal.png"));
  EXPECT_EQ(fetchAvatar(*first, cache_.folder(), downloadWithoutCredentials(transport_), &shared),
            S_OK);
  EXPECT_EQ(fetchAvatar(*second, cache_.folder(), downloadWithoutCredentials(transport_), &shared),
            S_OK);
  EXPECT_EQ(second->avatarPath(), first->avatarPath());
  EXPECT_EQ(server_.requests(), 1);
  EXPECT_EQ(fetchAvatar(*other, cache_.folder(), downloadWithoutCredentials(transport_), &shared),
            S_OK);
  EXPECT_EQ(server_.requests(), 2);
  // A shared file that went (the cache clean-up) is downloaded again, not named.
  std::filesystem::remove(text::toUtf8(first->avatarPath()));
  EXPECT_EQ(fetchAvatar(*second, cache_.folder(), downloadWithoutCredentials(transport_), &shared),
            S_OK);
  EXPECT_EQ(server_.requests(), 3);
  EXPECT_EQ(contents(second->avatarPath()), std::string(kPicture));
}

// A user who changed their picture kept the old one for as long as its file was young; the
// address kept beside the file now decides, whatever the file's age.
TEST_F(AvatarFetchTest, APictureWhoseAddressChangedIsFetchedAgain) {
  auto bob = makeUser(u"bob", url("/avatars/bob_normal.png"));
  ASSERT_EQ(fetch(*bob), S_OK);
  EXPECT_EQ(fetch(*bob), S_OK);
  EXPECT_EQ(server_.requests(), 1) << "the same address reuses the file";
  auto changed = makeUser(u"bob", url("/avatars/bobnew_normal.png"));
  EXPECT_EQ(fetch(*changed), S_OK);
  EXPECT_EQ(server_.requests(), 2);
  EXPECT_EQ(contents(changed->avatarPath() + u".url"), text::toUtf8(url("/avatars/bobnew_normal.png")));
  // A file without its address (left by an earlier version) is fetched again too.
  std::filesystem::remove(text::toUtf8(changed->avatarPath() + u".url"));
  EXPECT_EQ(fetch(*changed), S_OK);
  EXPECT_EQ(server_.requests(), 3);
}

TEST_F(AvatarFetchTest, APictureThatNeverEndsIsNotKept) {
  testing_support::TestServer endless;
  auto record = std::make_shared<testing_support::LargeBodyRecord>();
  testing_support::serveLargePicture(endless.server(), "/avatars/endless.png", std::nullopt,
                                     testing_support::BodyLength::Unnamed, record);
  endless.start();
  auto user = makeUser(u"endless", endless.url16("/avatars/endless.png"));
  const auto started = std::chrono::steady_clock::now();
  EXPECT_EQ(fetch(*user), E_FAIL);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
  EXPECT_EQ(user->avatarPath(), u"");
  EXPECT_TRUE(cache_.files().empty());
}

TEST_F(AvatarFetchTest, HostileNamesAndAddressesWriteOnlyInsideTheCacheFolder) {
  for (const char16_t* name : {u"../x", u"a/b", u"..\\..\\y"}) {
    auto user = makeUser(name, url("/avatars/bob_normal.png?next=/../../z.sh"));
    EXPECT_EQ(fetch(*user), S_OK);
  }
  std::vector<std::string> files = cache_.files();
  EXPECT_EQ(files.size(), 6u) << "three pictures, each with its address";
  for (const std::string& file : files) {
    EXPECT_TRUE(file.rfind("cache/", 0) == 0 && file.find('/', 6) == std::string::npos) << file;
  }
}

TEST_F(AvatarFetchTest, TheServiceClientFetchesIntoItsCacheFolder) {
  const char* saved = std::getenv("XDG_CACHE_HOME");
  // Copied because setenv may invalidate the pointer that getenv returned.
  const std::string savedValue = saved ? saved : "";
  ::setenv("XDG_CACHE_HOME", cache_.folder8().c_str(), 1);
  ServiceClient client;
  ASSERT_EQ(client.createCacheDirectory(), S_OK);
  ASSERT_EQ(client.setCredentials(u"alice", u"secret"), S_OK);
  auto carol = makeUser(u"carol", url("/avatars/carol_normal.png"));
  EXPECT_EQ(fetchAvatar(*carol, client), S_OK);
  // The client puts its own folder below the one set in the environment, so the expected path is
  // built from cacheDirectory().
  EXPECT_EQ(carol->avatarPath(), client.cacheDirectory() + u"carol.png");
  EXPECT_EQ(contents(carol->avatarPath()), std::string(kPicture));
  EXPECT_EQ(withCredentials_.load(), 0);
  // Restored for later tests in the same process. An unset variable is removed again, since an
  // empty one is not the same thing.
  if (saved) {
    ::setenv("XDG_CACHE_HOME", savedValue.c_str(), 1);
  } else {
    ::unsetenv("XDG_CACHE_HOME");
  }
}

}  // namespace
