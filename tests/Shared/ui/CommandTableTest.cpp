// SPDX-License-Identifier: GPL-3.0-or-later
// A dialog's command table: the rows run the commands, and menus are brought up to date by id.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Platform/res/Resources.h"
#include "Platform/ui/Menu.h"
#include "Platform/ui/ModalHook.h"
#include "Platform/ui/Screen.h"
#include "Platform/ui/TestDriver.h"
#include "Platform/ui/Window.h"
#include "Shared/ui/DialogBase.h"
#include "Shared/ui/Layout.h"
#include "Shared/ui/WindowLayer.h"
#include "tests/Shared/ui/FrameworkFixture.h"

namespace {

constexpr int kFavorite = 522;  // the first item of the status menu (405)
constexpr int kRetweet = 519;
constexpr int kDelete = 524;
constexpr int kShare = 520;
constexpr int kMenuKey = 1;

// A dialog whose rows record what ran, with states the test sets.
class TableDialog : public DialogBase {
 public:
  TableDialog() : DialogBase({.templateId = 452, .menuBarId = 405}) {
    commands().Add({
        {.id = kFavorite,
         .run = [this](int code) { ran.push_back(code); },
         .label = [this] { return marked ? std::u16string(u"Unmark") : std::u16string(); }},
        {kRetweet, [this](int) { ran.push_back(kRetweet); }, [this] { return allowed; }},
        {.id = kDelete,
         .run = [this](int) { ran.push_back(kDelete); },
         .greyed = [] { return true; }},
        {.id = kShare, .run = [](int) {}, .checked = [this] { return marked; }, .radio = true},
    });
  }
  void Replace() {
    commands().Add({kRetweet, [this](int) { ran.push_back(-kRetweet); }});
  }

  std::vector<int> ran;
  bool allowed = false;
  bool marked = false;

 private:
  bool OnInit() override { return true; }
};

int stateOf(WindowHandle dialog, int command) {
  return ui::menuItemState(ui::softKeyMenu(ui::menuBarOf(dialog), 599), command, ui::MF_BYCOMMAND);
}

TEST_F(FrameworkTest, RowsRunTheirCommandsAndADisabledOneIsRefusedWhateverSendsIt) {
  TableDialog dialog;
  ui::setModalHook([&](const ui::ModalEvent& event) {
    ui::sendMessage(event.window, WM_COMMAND, makeWParam(kFavorite, 7), 0);
    ui::sendMessage(event.window, WM_COMMAND, makeWParam(kRetweet, 0), 0);  // not allowed yet
    EXPECT_FALSE(ui::testing::chooseMenuItem(event.window, kMenuKey, kRetweet));
    dialog.allowed = true;
    EXPECT_TRUE(ui::testing::chooseMenuItem(event.window, kMenuKey, kRetweet));
    // Greyed, but a key that sends it still runs it, so that it can say why.
    EXPECT_FALSE(ui::testing::chooseMenuItem(event.window, kMenuKey, kDelete));
    ui::sendMessage(event.window, WM_COMMAND, makeWParam(kDelete, 0), 0);
    dialog.Replace();
    ui::sendMessage(event.window, WM_COMMAND, makeWParam(kRetweet, 0), 0);
    ui::sendMessage(event.window, WM_COMMAND, makeWParam(4242, 0), 0);  // no row: ignored
    ui::sendMessage(event.window, WM_COMMAND, makeWParam(IDOK, 0), 0);  // the base's row
    return 0;
  });
  EXPECT_EQ(dialog.Run(nullptr), IDOK);
  EXPECT_EQ(dialog.ran, (std::vector<int>{7, kRetweet, kDelete, -kRetweet}));
}

TEST_F(FrameworkTest, AMenuIsUpdatedByIdAsItOpens) {
  TableDialog dialog;
  ui::setModalHook([&](const ui::ModalEvent& event) {
    const WindowHandle window = event.window;
    ui::MenuHandle menu = ui::softKeyMenu(ui::menuBarOf(window), 599);
    const std::u16string fileText = ui::menuItemText(menu, kFavorite, ui::MF_BYCOMMAND);
    // The item moves: a table that found it by position would relabel the wrong one.
    ui::deleteMenuItem(menu, kFavorite, ui::MF_BYCOMMAND);
    ui::insertMenuItem(menu, 2, ui::MF_BYPOSITION, kFavorite, fileText);
    dialog.marked = true;
    ui::testing::chooseMenuItem(window, kMenuKey, 4242);  // opens the menu, chooses nothing
    EXPECT_EQ(ui::menuItemText(menu, kFavorite, ui::MF_BYCOMMAND), u"Unmark");
    EXPECT_EQ(ui::menuItemId(menu, 2), kFavorite);
    EXPECT_EQ(stateOf(window, kShare), static_cast<int>(ui::MF_CHECKED | ui::kMenuRadioCheck));
    EXPECT_EQ(stateOf(window, kRetweet), static_cast<int>(ui::MF_GRAYED));
    EXPECT_EQ(stateOf(window, kDelete), static_cast<int>(ui::MF_GRAYED));
    dialog.marked = false;
    dialog.allowed = true;
    ui::testing::chooseMenuItem(window, kMenuKey, 4242);
    EXPECT_EQ(ui::menuItemText(menu, kFavorite, ui::MF_BYCOMMAND), u"Unmark")
        << "an empty label keeps the text the item has";
    EXPECT_EQ(stateOf(window, kShare), 0);
    EXPECT_EQ(stateOf(window, kRetweet), 0);
    ui::endDialog(window, IDCANCEL);
    return 0;
  });
  EXPECT_EQ(dialog.Run(nullptr), IDCANCEL);
}

}  // namespace
