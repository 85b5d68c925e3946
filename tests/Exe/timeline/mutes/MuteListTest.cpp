// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "Exe/timeline/MuteList.h"
#include "Exe/timeline/StatusItem.h"

namespace {

// Each test's settings in a folder of its own.
class MuteListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/quorbit-mutes-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string folder_;
};

TEST_F(MuteListTest, MutesAreKeptPerAccountAndReadBack) {
  {
    MuteList mutes;
    ASSERT_EQ(mutes.Load(u"alice"), S_OK);
    EXPECT_EQ(mutes.Add(MuteKind::User, u" @Bob "), S_OK);
    EXPECT_EQ(mutes.Add(MuteKind::User, u"bob"), S_FALSE);  // there in another letter case
    EXPECT_EQ(mutes.Add(MuteKind::Hashtag, u"#spoilers"), S_OK);
    EXPECT_EQ(mutes.Add(MuteKind::Word, u"new phone"), S_OK);
    EXPECT_EQ(mutes.Add(MuteKind::Program, u"AutoPoster"), S_OK);
    EXPECT_EQ(mutes.Remove(MuteKind::Program, u"autoposter"), S_OK);
    EXPECT_EQ(mutes.Remove(MuteKind::Program, u"autoposter"), S_FALSE);
  }
  MuteList again;
  ASSERT_EQ(again.Load(u"alice"), S_OK);
  EXPECT_EQ(again.Values(MuteKind::User), std::vector<std::u16string>{u"Bob"});
  EXPECT_EQ(again.Values(MuteKind::Hashtag), std::vector<std::u16string>{u"spoilers"});
  EXPECT_EQ(again.Values(MuteKind::Word), std::vector<std::u16string>{u"new phone"});
  EXPECT_TRUE(again.Values(MuteKind::Program).empty());
  MuteList other;
  ASSERT_EQ(other.Load(u"carol"), S_OK);
  EXPECT_TRUE(other.Values(MuteKind::User).empty());
}

TEST_F(MuteListTest, BadInputChangesNothing) {
  MuteList mutes;
  EXPECT_EQ(mutes.Add(MuteKind::Word, u"lunch"), E_FAIL) << "no account yet";
  EXPECT_EQ(mutes.Load(u"a\\b"), E_INVALIDARG) << "a name that would reach another key";
  ASSERT_EQ(mutes.Load(u"alice"), S_OK);
  for (const char16_t* bad : {u"", u"   ", u"@", u"#", u"two\nlines"}) {
    EXPECT_EQ(mutes.Add(MuteKind::Word, bad), E_INVALIDARG);
  }
  EXPECT_EQ(mutes.Add(MuteKind::User, u"@"), E_INVALIDARG);
  EXPECT_TRUE(mutes.Values(MuteKind::Word).empty());
  EXPECT_TRUE(mutes.Values(MuteKind::User).empty());
}

// A filter handed out stays as it was; listeners hear of each change and may stop listening.
TEST_F(MuteListTest, ChangesReachListenersAndNewFilters) {
  MuteList mutes;
  ASSERT_EQ(mutes.Load(u"alice"), S_OK);
  int heard = 0;
  const std::size_t id = mutes.Listen([&] { ++heard; });
  const auto before = mutes.filter();
  ASSERT_EQ(mutes.Add(MuteKind::Word, u"lunch"), S_OK);
  StatusItem lunch;
  lunch.setScreenName(u"bob");
  lunch.setText(u"Lunch?");
  EXPECT_FALSE(before->Mutes(lunch));
  EXPECT_TRUE(mutes.filter()->Mutes(lunch));
  EXPECT_EQ(heard, 1);
  mutes.StopListening(id);
  ASSERT_EQ(mutes.Remove(MuteKind::Word, u"LUNCH"), S_OK);
  EXPECT_EQ(heard, 1);
  EXPECT_FALSE(mutes.filter()->Mutes(lunch));
}

}  // namespace
