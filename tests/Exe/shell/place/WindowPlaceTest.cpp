// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/shell/WindowPlace.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Platform/registry/Key.h"
#include "Platform/registry/UserStore.h"
#include "Shared/settings/SettingsKey.h"

namespace {

using window_place::Restore;
using window_place::Save;

Rect rect(int left, int top, int width, int height) {
  return Rect{left, top, left + width, top + height};
}

ui::ScreenArea screen(std::u16string name, Rect geometry, int panel = 0) {
  Rect available = geometry;
  available.bottom -= panel;
  return ui::ScreenArea{std::move(name), geometry, available, false};
}

const ui::ScreenArea kLaptop = screen(u"eDP-1", rect(0, 0, 1280, 800), 30);
const ui::ScreenArea kMonitor = screen(u"HDMI-1", rect(1280, 0, 1920, 1080));
const ui::ScreenArea kLeftMonitor = screen(u"DP-2", rect(-1920, 0, 1920, 1080));

class WindowPlaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("quorbit-place-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(folder_);
    registry::useStoreAt((folder_ / "registry.db").string());
  }
  void TearDown() override {
    registry::useDefaultStore();
    std::filesystem::remove_all(folder_);
  }
  std::filesystem::path folder_;
};

TEST(WindowPlaceRules, ScreenKeyKeepsOnlySafeCharactersOfTheName) {
  struct Case {
    std::u16string name;
    std::u16string key;
  };
  const Case cases[] = {
      {u"HDMI-1", u"1280x800+0+0 HDMI-1"},
      {u"", u"1280x800+0+0"},
      // A name must not open another key of the registry.
      {u"..\\Accounts\\x", u"1280x800+0+0 .._Accounts_x"},
      {std::u16string(40, u'a'), u"1280x800+0+0 " + std::u16string(32, u'a')},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(window_place::ScreenKey(screen(c.name, rect(0, 0, 1280, 800))), c.key);
  }
  EXPECT_EQ(window_place::ScreenKey(kLeftMonitor), u"1920x1080+-1920+0 DP-2");
}

TEST(WindowPlaceRules, DefaultIsAPhoneShapedWindowCentredBelowTheTitleBar) {
  struct Case {
    Rect available;
    Rect window;
  };
  const Case cases[] = {
      {rect(0, 0, 1280, 800), rect(430, 40, 420, 720)},
      {rect(0, 0, 1280, 770), rect(430, 40, 420, 720)},   // a panel below
      {rect(0, 0, 800, 600), rect(190, 40, 420, 560)},     // too low for 720
      {rect(1280, 0, 1920, 1080), rect(2030, 180, 420, 720)},
  };
  for (const Case& c : cases) {
    const ui::WindowPlacement placement = window_place::DefaultPlacement(c.available);
    EXPECT_EQ(placement.normal, c.window);
    EXPECT_FALSE(placement.maximized);
  }
}

TEST(WindowPlaceRules, ClampBringsAWindowOntoTheScreenSizeFirst) {
  struct Case {
    Rect wanted;
    Rect result;
  };
  const Rect available = rect(0, 0, 1280, 770);
  const Case cases[] = {
      {rect(100, 50, 600, 700), rect(100, 50, 600, 700)},     // fits: unchanged
      {rect(1500, 50, 600, 700), rect(680, 50, 600, 700)},    // right of the screen
      {rect(-700, -100, 600, 700), rect(0, 0, 600, 700)},     // above and left
      {rect(10, 10, 2000, 1200), rect(0, 0, 1280, 770)},      // larger than the screen
  };
  for (const Case& c : cases) {
    EXPECT_EQ(window_place::Clamp({c.wanted, false}, available).normal, c.result);
  }
}

TEST_F(WindowPlaceTest, WithNothingRememberedTheWindowOpensAtTheDefault) {
  EXPECT_EQ(Restore({kLaptop}).normal, window_place::DefaultPlacement(kLaptop.available).normal);
}

TEST_F(WindowPlaceTest, SizePlaceAndMaximisedComeBack) {
  ASSERT_EQ(Save({kLaptop}, {rect(100, 50, 600, 700), false}), S_OK);
  ui::WindowPlacement back = Restore({kLaptop});
  EXPECT_EQ(back.normal, rect(100, 50, 600, 700));
  EXPECT_FALSE(back.maximized);

  ASSERT_EQ(Save({kLaptop}, {rect(120, 60, 500, 650), true}), S_OK);
  back = Restore({kLaptop});
  EXPECT_EQ(back.normal, rect(120, 60, 500, 650));
  EXPECT_TRUE(back.maximized);
}

TEST_F(WindowPlaceTest, EachScreenSetUpKeepsItsOwnPlace) {
  // At the desk the window was left on the monitor, on the laptop alone on the laptop's screen.
  ASSERT_EQ(Save({kLaptop}, {rect(200, 40, 420, 720), false}), S_OK);
  ASSERT_EQ(Save({kLaptop, kMonitor}, {rect(1500, 100, 800, 900), false}), S_OK);
  EXPECT_EQ(Restore({kLaptop, kMonitor}).normal, rect(1500, 100, 800, 900));
  // The monitor unplugged: the laptop's own place, not one off the screen.
  EXPECT_EQ(Restore({kLaptop}).normal, rect(200, 40, 420, 720));
}

TEST_F(WindowPlaceTest, APlaceOnAScreenThatWentIsBroughtOntoThePrimary) {
  // Negative coordinates (a screen left of the primary) survive the registry's unsigned values.
  ASSERT_EQ(Save({kLaptop, kLeftMonitor}, {rect(-1500, 100, 600, 900), false}), S_OK);
  EXPECT_EQ(Restore({kLaptop, kLeftMonitor}).normal, rect(-1500, 100, 600, 900));
  // Only the laptop now; it has no record of its own yet: the default there.
  EXPECT_EQ(Restore({kLaptop}).normal, window_place::DefaultPlacement(kLaptop.available).normal);
}

TEST_F(WindowPlaceTest, AnIncompleteRecordIsIgnored) {
  ASSERT_EQ(Save({kLaptop}, {rect(100, 50, 600, 700), false}), S_OK);
  registry::Key record;
  std::u16string path(kSettingsKey);
  path += u"\\Window\\" + window_place::ScreenKey(kLaptop);
  ASSERT_EQ(record.open(registry::Root::CurrentUser, path, registry::Access::ReadWrite), S_OK);
  ASSERT_EQ(record.deleteValue(u"Height"), S_OK);
  EXPECT_EQ(Restore({kLaptop}).normal, window_place::DefaultPlacement(kLaptop.available).normal);
}

}  // namespace
