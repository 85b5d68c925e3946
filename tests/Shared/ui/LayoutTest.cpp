// SPDX-License-Identifier: GPL-3.0-or-later
// Scaling to the screen's dots per inch, fitting controls to their parent, the platform type.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Platform/ui/Screen.h"
#include "Platform/ui/TestDriver.h"
#include "Platform/ui/Window.h"
#include "Shared/ui/DialogHelpers.h"
#include "Shared/ui/Layout.h"

namespace {

// The scaling functions keep the density they first read, so a new value counts only after the
// reset.
void useDpi(const char* dpi) {
  setenv("QUORBIT_DPI", dpi, 1);
  ResetScaleForTests();
}

TEST(ScaleTest, SevenPixelsAtEachDensity) {
  const struct {
    const char* dpi;
    int seven;
    int one;
  } cases[] = {{"96", 7, 1}, {"192", 14, 2}, {"131", 10, 1}};
  // At 131 dots per inch 7 pixels come to 7 * 131 / 96 = 9.55 and 1 pixel to 1.36; the expected 10
  // and 1 show rounding to the nearest pixel, not cutting off.
  for (const auto& c : cases) {
    useDpi(c.dpi);
    EXPECT_EQ(ScaleX(7), c.seven) << c.dpi;
    EXPECT_EQ(ScaleY(7), c.seven) << c.dpi;
    EXPECT_EQ(ScaleY(1), c.one) << c.dpi;
  }
  // Back to 96, or later tests in the process would scale by 131.
  useDpi("96");
}

TEST(ScaleTest, DotsPerInchAreReadOnce) {
  useDpi("192");
  EXPECT_EQ(ScaleX(10), 20);
  setenv("QUORBIT_DPI", "96", 1);
  EXPECT_EQ(ScaleX(10), 20) << "the first reading holds for the process";
  useDpi("96");
}

TEST(PlatformTypeTest, FromTheEnvironmentAndTheSetting) {
  const struct {
    const char* environment;  // null: unset
    int type;
  } cases[] = {{nullptr, 1}, {"PocketPC", 1}, {"SmartPhone", 2}, {"Smartphone", 0}, {"", 0}};
  // The match is exact in letter case: SmartPhone gives 2, Smartphone 0. An unset variable counts
  // as PocketPC, an empty one does not.
  for (const auto& c : cases) {
    if (c.environment)
      setenv("QUORBIT_PLATFORM", c.environment, 1);
    else
      unsetenv("QUORBIT_PLATFORM");
    EXPECT_EQ(PlatformType(), c.type) << (c.environment ? c.environment : "(unset)");
    EXPECT_EQ(IsPocketPC(), c.type == 1);
  }
  setenv("QUORBIT_PLATFORM", "PocketPC", 1);
  ui::setPlatformTypeText(u"SmartPhone");
  EXPECT_EQ(PlatformType(), 2) << "the setting wins over the environment";
  // Setting and variable both outlive the test in this process, so both are cleared.
  ui::setPlatformTypeText(u"");
  unsetenv("QUORBIT_PLATFORM");
}

class FitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    useDpi("96");
    ASSERT_TRUE(ui::initialize());
    parent = ui::createWindow(u"fit", ui::defaultWindowProc, nullptr);
    ui::testing::processEvents();
    client = ui::clientRect(parent);
    // The fixed rectangles in the tests need this much room; a fatal failure here also keeps the
    // test body from running.
    ASSERT_GT(client.width(), 100);
    ASSERT_GT(client.height(), 100);
  }
  void TearDown() override { ui::destroyWindow(parent); }
  WindowHandle add(int id, const Rect& rect) {
    return ui::createControl(parent, ui::ControlKind::Label, id, rect, 0);
  }
  WindowHandle parent = nullptr;
  Rect client;
};

TEST_F(FitTest, ModesAgainstTheParentsClientArea) {
  // Capitals are the client's size, small letters the control's own. In a client 240 wide, mode 2
  // puts the left edge at 240 - 50 = 190; modes 7 and -1 fill the client as 0 does.
  const int W = client.width(), H = client.height(), w = 50, h = 30;
  const struct {
    int mode;
    Rect expected;
  } cases[] = {
      {0, {0, 0, W, H}},     {1, {0, 0, w, H}}, {2, {W - w, 0, W, H}}, {3, {0, 0, W, h}},
      {4, {0, H - h, W, H}}, {7, {0, 0, W, H}}, {-1, {0, 0, W, H}},
  };
  for (const auto& c : cases) {
    // Ids run from 99 for mode -1 to 107 for mode 7, so no two cases share a control.
    WindowHandle control = add(100 + c.mode, Rect{10, 20, 10 + w, 20 + h});
    FitControl(parent, 100 + c.mode, c.mode);
    EXPECT_EQ(ui::rectInParent(control), c.expected) << "mode " << c.mode;
  }
  FitControl(parent, 999, 0);  // no such control: nothing happens
}

TEST_F(FitTest, Stretches) {
  const int W = client.width(), H = client.height();
  add(1, Rect{20, 30, 60, 50});
  add(2, Rect{20, 60, 60, 80});
  add(3, Rect{12, 40, 50, 45});
  StretchAcross(parent, {1, 2, 404});
  EXPECT_EQ(ui::rectInParent(ui::control(parent, 1)), (Rect{7, 30, W - 7, 50}));
  EXPECT_EQ(ui::rectInParent(ui::control(parent, 2)), (Rect{7, 60, W - 7, 80}));
  StretchToRightMargin(parent, {3});
  EXPECT_EQ(ui::rectInParent(ui::control(parent, 3)), (Rect{12, 40, W - 7, 45}));
  // The left edge of 12 differs from the 7 pixel margin, so the expected H - 12 tells the two
  // apart.
  StretchToBottom(parent, 3);
  EXPECT_EQ(ui::rectInParent(ui::control(parent, 3)), (Rect{12, 40, W - 7, H - 12}))
      << "the bottom margin equals the left one";
}

}  // namespace
