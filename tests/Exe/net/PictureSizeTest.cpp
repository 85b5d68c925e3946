// SPDX-License-Identifier: GPL-3.0-or-later
// Which profile picture the program asks the local service for, after start-up has loaded the
// settings on a screen of PICTURE_SCALE screen pixels per layout pixel (built once at 1 and once
// at 2, since the scale is fixed when the window layer starts): the rows and the profile view at
// 1 take "_normal"; at 2 the rows take "_bigger" and the profile view "_original", each cached in
// a file of its own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Exe/net/AvatarFetch.h"
#include "Exe/net/ProfileLoad.h"
#include "Exe/net/UserPageLoad.h"
#include "Exe/settings/ProgramSettings.h"
#include "Exe/timeline/UserProfile.h"
#include "Platform/base/Text.h"
#include "Platform/registry/UserStore.h"
#include "tests/Service/ServiceHarness.h"

namespace {

namespace fs = std::filesystem;
using quorbit::service::test::ServiceProcess;

const fs::path folder = fs::temp_directory_path() / ("quorbit-picsize-" + std::to_string(getpid()));

// Before the window layer starts its application.
const bool environmentSet = [] {
  std::error_code error;
  fs::create_directories(folder, error);
  fs::permissions(folder, fs::perms::owner_all, error);  // as a runtime folder must be
  ::setenv("QT_SCALE_FACTOR", PICTURE_SCALE, 1);
  ::setenv("QUORBIT_DPI", "96", 1);  // small icons of 16 pixels: no "large icons" setting
  ::setenv("XDG_CACHE_HOME", (folder / "cache").c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
  ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
  return true;
}();

class ServiceAt : public ServiceClientHooks {
 public:
  explicit ServiceAt(std::u16string base) : base_(std::move(base)) {}
  std::u16string apiBase() const override { return base_; }

 private:
  std::u16string base_;
};

std::string fileText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool endsWith(const std::u16string& text, std::u16string_view end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

class PictureSizeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(service_.running());
    fs::create_directories(folder / "cache");
    fs::create_directories(folder / "config");
    registry::useDefaultStore();
    Settings settings;
    ASSERT_EQ(LoadProgramSettings(settings), S_OK);
    client_.setHooks(&hooks_);
    ASSERT_EQ(client_.createCacheDirectory(), S_OK);
    ASSERT_EQ(client_.setCredentials(u"demo", text::fromUtf8(service_.password())), S_OK);
  }
  void TearDown() override {
    client_.destroy();
    fs::remove_all(folder);
  }

  // The picture's address as asked for, and the file it was downloaded to, which must be a
  // picture the service sent for that address.
  static void expectFetched(UserItem& user, ServiceClient& client, std::u16string_view size,
                            std::u16string_view fileEnd) {
    const std::u16string url = user.profileImageUrl();
    EXPECT_TRUE(endsWith(url, std::u16string(u"/avatars/") + user.screenName() + u"_" +
                                  std::u16string(size) + u".png"))
        << text::toUtf8(url);
    ASSERT_EQ(fetchAvatar(user, client), S_OK);
    const std::u16string path = user.avatarPath();
    EXPECT_TRUE(endsWith(path, std::u16string(u"/") + user.screenName() + std::u16string(fileEnd)))
        << text::toUtf8(path);
    EXPECT_EQ(fileText(text::toUtf8(path) + ".url"), text::toUtf8(url));
    EXPECT_EQ(fileText(text::toUtf8(path)).substr(0, 4), "\x89PNG");
  }

  ServiceProcess service_;
  ServiceAt hooks_{text::fromUtf8(service_.url(""))};
  ServiceClient client_;
};

constexpr bool kScaled = PICTURE_SCALE[0] == '2';

TEST_F(PictureSizeTest, RowsAndTheProfileAskForThePictureTheScreenShowsSharp) {
  UserList rows;
  ASSERT_EQ(loadUserPage(client_, rows, u"demo", true, UserPage{}), S_OK);
  ASSERT_GT(rows.count(), 0u);
  const std::shared_ptr<UserProfile> row = rows.userAt(0);
  expectFetched(*row, client_, kScaled ? u"bigger" : u"normal", u".png");

  // The same user's profile: on a dense screen its picture lives beside the row's, which stays.
  UserProfile profile;
  ASSERT_EQ(profile.setScreenName(row->screenName().c_str()), S_OK);
  ASSERT_EQ(loadProfile(client_, profile), S_OK);
  expectFetched(profile, client_, kScaled ? u"original" : u"normal",
                kScaled ? u"-original.png" : u".png");
  EXPECT_TRUE(fs::is_regular_file(text::toUtf8(row->avatarPath())));
}

}  // namespace
