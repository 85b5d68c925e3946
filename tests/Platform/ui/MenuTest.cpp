// SPDX-License-Identifier: GPL-3.0-or-later
// Soft-key bars, their pop-up menus and accelerators, from a bundle of test menus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/res/Resources.h"
#include "Platform/ui/Menu.h"
#include "Platform/ui/TestDriver.h"
#include "Platform/ui/Window.h"

namespace {

// The window procedure is a plain function that cannot reach the fixture, so what it receives is
// kept at file level, in order of arrival, and emptied in SetUp.
std::vector<int> commands;
std::vector<ui::MenuHandle> popups;

LResult procedure(WindowHandle window, MessageId message, WParam wParam, LParam lParam) {
  if (message == WM_COMMAND) commands.push_back(loWord(wParam));
  if (message == WM_INITMENUPOPUP) {
    auto menu = reinterpret_cast<ui::MenuHandle>(wParam);
    popups.push_back(menu);
    // What the main window does each time its menu opens: a new label for 505 in its place.
    const int count = ui::menuItemCount(menu);
    for (int position = 0; position < count; ++position) {
      // The position is found before the deletion, because the new item has to go where the old
      // one was: 505 at position 1 is deleted, and the insertion at 1 puts @alice back there.
      if (ui::menuItemId(menu, position) != 505) continue;
      ui::deleteMenuItem(menu, 505, ui::MF_BYCOMMAND);
      ui::insertMenuItem(menu, position, ui::MF_BYPOSITION | ui::MF_STRING, 505, u"@alice");
      break;
    }
    // Has to follow the insertion, since the new item comes in without a mark. It marks 505 and
    // clears the others from 504 to 506, so one item of the group is checked.
    ui::checkMenuRadioItem(menu, 504, 506, 505, ui::MF_BYCOMMAND);
  }
  return ui::defaultWindowProc(window, message, wParam, lParam);
}

class MenuTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(res::load(std::string(QUORBIT_BIN_DIR) + "/ui-test-bundle.rcc"));
    ASSERT_TRUE(ui::initialize());
  }
  void SetUp() override {
    commands.clear();
    popups.clear();
    window = ui::createWindow(u"menus", procedure, nullptr);
    bar = ui::createMenuBar(window, 1, false);
    ASSERT_NE(bar, nullptr);
    menu = ui::softKeyMenu(bar, 599);
    ASSERT_NE(menu, nullptr);
  }
  void TearDown() override {
    ui::destroyWindow(window);
    ui::testing::processEvents();
  }
  WindowHandle window = nullptr;
  WindowHandle bar = nullptr;
  ui::MenuHandle menu = nullptr;
};

TEST_F(MenuTest, BarIsBuiltFromTheResource) {
  EXPECT_EQ(ui::softKeyText(bar, 502), u"New");
  EXPECT_EQ(ui::softKeyText(bar, 599), u"View");  // a string id of the bundle
  EXPECT_EQ(ui::menuItemCount(menu), 6);
  EXPECT_EQ(ui::menuItemText(menu, 505, ui::MF_BYCOMMAND), u"Mentions");
  // Asked by position, as a separator has no command to be found by. The state is a signed number,
  // which leaves -1 free for an item that is not found, while 0 is a plain item.
  EXPECT_EQ(ui::menuItemState(menu, 3, ui::MF_BYPOSITION), static_cast<int>(ui::MF_SEPARATOR));
  EXPECT_EQ(ui::menuItemState(menu, 523, ui::MF_BYCOMMAND), static_cast<int>(ui::MF_CHECKED))
      << "items of sub-menus are found by command";
  EXPECT_EQ(ui::menuItemState(menu, 501, ui::MF_BYCOMMAND), static_cast<int>(ui::MF_GRAYED));
  EXPECT_EQ(ui::menuItemState(menu, 777, ui::MF_BYCOMMAND), -1);
  EXPECT_EQ(ui::createMenuBar(window, 12345, false), nullptr);
}

TEST_F(MenuTest, OpeningTheMenuLetsTheOwnerEditItThenChoosingSendsTheCommand) {
  EXPECT_TRUE(ui::testing::chooseMenuItem(window, 1, 505));
  // One entry shows that the menu opened once; the checks below read it as the procedure left it.
  ASSERT_EQ(popups.size(), 1u);
  EXPECT_EQ(popups[0], menu);
  EXPECT_EQ(ui::menuItemText(menu, 1, ui::MF_BYPOSITION), u"@alice") << "replaced in place";
  EXPECT_EQ(ui::menuItemCount(menu), 6);
  EXPECT_EQ(ui::menuItemState(menu, 505, ui::MF_BYCOMMAND),
            static_cast<int>(ui::MF_CHECKED | ui::kMenuRadioCheck));
  EXPECT_EQ(ui::menuItemState(menu, 504, ui::MF_BYCOMMAND), 0);
  EXPECT_EQ(commands, std::vector<int>{505});

  EXPECT_FALSE(ui::testing::chooseMenuItem(window, 1, 501)) << "a greyed item cannot be chosen";
  ui::enableMenuItem(menu, 501, ui::MF_BYCOMMAND | ui::MF_ENABLED);
  EXPECT_TRUE(ui::testing::chooseMenuItem(window, 1, 501));
  EXPECT_EQ(commands.back(), 501);
}

// A window holds one bar at a time: making the second destroys the first, after which the
// fixture's bar handle is stale.
TEST_F(MenuTest, ReplacingTheBarLeavesOne) {
  WindowHandle second = ui::createMenuBar(window, 1, false);
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(ui::isWindow(bar));
  EXPECT_EQ(ui::testing::menuBarCount(window), 1);
  EXPECT_EQ(ui::menuBarOf(window), second);
}

TEST_F(MenuTest, AcceleratorsSendTheirCommands) {
  ASSERT_TRUE(ui::installAccelerators(window, 1));
  // The table installed for the window turns the key into command 521, which arrives as the same
  // WM_COMMAND as a menu choice.
  ui::testing::pressKey(window, 0x74);  // F5
  EXPECT_EQ(commands, std::vector<int>{521});
  commands.clear();
  ui::testing::pressKey(window, VK_ESCAPE);  // Back without an override does nothing here
  EXPECT_TRUE(commands.empty());
  EXPECT_FALSE(ui::installAccelerators(window, 999));
}

}  // namespace
