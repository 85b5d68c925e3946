// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "Exe/settings/AccountStore.h"
#include "Exe/settings/AccountsDialog.h"
#include "Exe/views/OwnerDrawList.h"
#include "Platform/res/Resources.h"
#include "Platform/ui/Controls.h"
#include "Platform/ui/DeviceContext.h"
#include "Platform/ui/Menu.h"
#include "Platform/ui/Screen.h"
#include "Platform/ui/TestDriver.h"
#include "Platform/ui/Window.h"
#include "tests/Exe/settings/dialogs/DialogScript.h"
#include "tests/Exe/views/list/WindowLayerEnvironment.h"
#include "tests/Platform/registry/TempRegistry.h"

namespace {

constexpr int kOkKey = 0;
constexpr int kMenuKey = 1;

WindowHandle listOf(WindowHandle dialog) { return ui::control(dialog, kListControlId); }

std::vector<std::u16string> rows(WindowHandle dialog) {
  std::vector<std::u16string> texts;
  const WindowHandle list = listOf(dialog);
  // Texts are collected in display order, so comparing the vector checks the sorting as well as
  // the content.
  for (int i = 0; i < ui::listview::itemCount(list); ++i) {
    texts.push_back(ui::listview::itemText(list, i));
  }
  return texts;
}

int selectedRow(WindowHandle dialog) {
  // The search begins after the given index, so -1 lets row 0 be found; the answer is -1 when no
  // row is selected.
  return ui::listview::nextItem(listOf(dialog), -1, ui::listview::LVNI_SELECTED);
}

bool deleteGreyed(WindowHandle dialog) {
  const ui::MenuHandle menu = ui::softKeyMenu(ui::menuBarOf(dialog), 599);
  const int state =
      ui::menuItemState(menu, AccountsDialog::kDeleteAccountCommand, ui::MF_BYCOMMAND);
  // A negative state means the command was not found. Since -1 has every bit set, testing
  // MF_GRAYED alone would report an absent command as greyed.
  return state >= 0 && (state & ui::MF_GRAYED) != 0;
}

// Paints the list's background as the control would when it needs erasing.
void eraseInto(WindowHandle list, ui::ImageSurface& surface) {
  ui::sendMessage(list, WM_ERASEBKGND, reinterpret_cast<WParam>(&surface.dc()), 0);
}

// A list showing only an empty text, to paint the text the user should see.
class ReferenceList : public OwnerDrawList {
 public:
  void ActivateItem(int) override {}
  HRESULT DrawItem(const DrawItemRecord&) override { return S_OK; }
};

class AccountsDialogTest : public ::testing::Test {
 protected:
  void save(std::initializer_list<Account> accounts) {
    // A failing ASSERT_EQ returns from this helper only: later accounts are not saved, but the
    // calling test continues.
    for (const Account& a : accounts) ASSERT_EQ(store.SavePassword(a), S_OK);
  }
  std::vector<std::u16string> stored() {
    std::vector<std::unique_ptr<Account>> list;
    EXPECT_EQ(store.ListAccounts(list), S_OK);
    std::vector<std::u16string> names;
    for (const auto& a : list) names.push_back(a->userName);
    return names;
  }

  // Built before the store and destroyed after it, so the store exists only while the temporary
  // registry is in place.
  TempRegistry registry;
  AccountStore store;
};

TEST_F(AccountsDialogTest, ListsAccountsSortedAndSelectsTheSignedInOne) {
  save({{u"zed", u"z-pass", {}}, {u"Bob", u"b-pass", {}}, {u"amy", u"a-pass", {}}});
  AccountsDialog dialog(store, u"bob");
  DialogScript script(AccountsDialog::kTemplateId, [](WindowHandle d) {
    EXPECT_EQ(ui::text(d), std::u16string(res::string(AccountsDialog::kTitleString)));
    EXPECT_NE(ui::windowStyle(listOf(d)) & ui::LVS_SORTASCENDING, 0u);
    EXPECT_EQ(rows(d), (std::vector<std::u16string>{u"amy", u"Bob", u"zed"}));
    EXPECT_EQ(selectedRow(d), 1);
    ui::testing::pressSoftKey(d, kOkKey);
  });
  ASSERT_EQ(dialog.Run(nullptr), IDOK);
  ASSERT_NE(dialog.chosen(), nullptr);
  EXPECT_EQ(dialog.chosen()->userName, u"Bob");
  EXPECT_TRUE(dialog.chosen()->password == u"b-pass");
  EXPECT_FALSE(dialog.wantsNewAccount());
}

TEST_F(AccountsDialogTest, TappingARowChoosesItAndAnUnknownUserSelectsTheFirst) {
  save({{u"amy", u"a-pass", {}}, {u"bob", u"b-pass", {}}});
  AccountsDialog dialog(store, u"someone-else");
  DialogScript script(AccountsDialog::kTemplateId, [](WindowHandle d) {
    EXPECT_EQ(selectedRow(d), 0);
    Rect row;
    ASSERT_TRUE(ui::listview::itemRect(listOf(d), 1, ui::listview::LVIR_BOUNDS, row));
    ui::testing::tap(listOf(d), Point{4, row.top + 2});
  });
  ASSERT_EQ(dialog.Run(nullptr), IDOK);
  ASSERT_NE(dialog.chosen(), nullptr);
  EXPECT_EQ(dialog.chosen()->userName, u"bob");
}

TEST_F(AccountsDialogTest, DeleteRemovesTheSelectedAccountWithoutAsking) {
  save({{u"amy", u"a-pass", {}}, {u"bob", u"b-pass", {}}, {u"carl", u"c-pass", {}}});
  AccountsDialog dialog(store, u"bob");
  DialogScript script(AccountsDialog::kTemplateId, [](WindowHandle d) {
    ASSERT_TRUE(ui::testing::chooseMenuItem(d, kMenuKey, AccountsDialog::kDeleteAccountCommand));
    EXPECT_TRUE(ui::isWindow(d));
    EXPECT_EQ(rows(d), (std::vector<std::u16string>{u"amy", u"carl"}));
    EXPECT_EQ(selectedRow(d), 0);
    ui::testing::pressSoftKey(d, kOkKey);
  });
  ASSERT_EQ(dialog.Run(nullptr), IDOK);
  EXPECT_TRUE(script.boxes().empty());
  EXPECT_EQ(stored(), (std::vector<std::u16string>{u"amy", u"carl"}));
  ASSERT_NE(dialog.chosen(), nullptr);
  EXPECT_EQ(dialog.chosen()->userName, u"amy");
}

TEST_F(AccountsDialogTest, WithNothingSelectedOkAndDeleteDoNothing) {
  save({{u"amy", u"a-pass", {}}});
  AccountsDialog dialog(store, u"");  // nobody signed in
  DialogScript script(AccountsDialog::kTemplateId, [](WindowHandle d) {
    EXPECT_EQ(selectedRow(d), -1);
    ui::testing::pressSoftKey(d, kOkKey);
    EXPECT_TRUE(ui::isWindow(d));
    ui::testing::chooseMenuItem(d, kMenuKey, AccountsDialog::kDeleteAccountCommand);
    EXPECT_TRUE(deleteGreyed(d));
    EXPECT_EQ(rows(d), std::vector<std::u16string>{u"amy"});
    ui::testing::chooseMenuItem(d, kMenuKey, IDCANCEL);
  });
  EXPECT_EQ(dialog.Run(nullptr), IDCANCEL);
  EXPECT_EQ(stored(), std::vector<std::u16string>{u"amy"});
  EXPECT_EQ(dialog.chosen(), nullptr);
}

TEST_F(AccountsDialogTest, EmptyListShowsItsTextAndOffersANewAccount) {
  AccountsDialog dialog(store, u"amy");
  DialogScript script(AccountsDialog::kTemplateId, [](WindowHandle d) {
    const WindowHandle list = listOf(d);
    EXPECT_EQ(ui::listview::itemCount(list), 0);
    const Rect area = ui::clientRect(list);
    // Both surfaces start with the same colour, so pixels that neither list paints still compare
    // equal.
    ui::ImageSurface shown(area.width(), area.height(), rgb(0, 255, 0));
    eraseInto(list, shown);

    // The same text painted by a list of the same size: what the user should see.
    ReferenceList reference;
    // Another control id keeps kListControlId referring to the dialog's own list.
    ASSERT_EQ(reference.CreateList(d, kListControlId + 1), S_OK);
    ui::moveWindow(reference.window(), ui::rectInParent(list));
    ASSERT_EQ(reference.SetEmptyText(res::string(AccountsDialog::kEmptyString)), S_OK);
    ui::ImageSurface expected(area.width(), area.height(), rgb(0, 255, 0));
    eraseInto(reference.window(), expected);
    ui::destroyWindow(reference.window());

    // Counts pixels that differ from the window colour, because two blank lists would also match
    // each other.
    int inked = 0;
    const Colour paper = ui::systemColour(ui::COLOR_WINDOW);
    for (int y = 0; y < area.height(); ++y) {
      for (int x = 0; x < area.width(); ++x) {
        ASSERT_EQ(shown.pixel(x, y), expected.pixel(x, y)) << x << "," << y;
        if (shown.pixel(x, y) != paper) ++inked;
      }
    }
    EXPECT_GT(inked, 0);

    EXPECT_TRUE(deleteGreyed(d) ||
                !ui::testing::chooseMenuItem(d, kMenuKey, AccountsDialog::kDeleteAccountCommand));
    ui::testing::pressSoftKey(d, kOkKey);
    EXPECT_TRUE(ui::isWindow(d));
    ui::testing::chooseMenuItem(d, kMenuKey, AccountsDialog::kNewAccountCommand);
  });
  // Asking for a new account also ends with IDOK, so a caller must look at wantsNewAccount()
  // before using chosen(), which is null here.
  ASSERT_EQ(dialog.Run(nullptr), IDOK);
  EXPECT_TRUE(dialog.wantsNewAccount());
  EXPECT_EQ(dialog.chosen(), nullptr);
}

}  // namespace
