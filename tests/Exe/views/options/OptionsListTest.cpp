// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <stdlib.h>

#include <functional>
#include <string>
#include <vector>

#include "Exe/views/OptionsListDialog.h"
#include "Platform/res/Resources.h"
#include "Platform/ui/Controls.h"
#include "Platform/ui/ModalHook.h"
#include "Platform/ui/TestDriver.h"
#include "Platform/ui/Window.h"
#include "Shared/settings/Settings.h"
#include "tests/Exe/views/list/WindowLayerEnvironment.h"

namespace {

constexpr std::intptr_t kLeftOpen = -2;
constexpr char16_t kCacheFolder[] = u"/tmp/quorbit-options-test-cache/";

WindowHandle rowsOf(WindowHandle dialog) { return ui::control(dialog, kListControlId); }

void select(WindowHandle dialog, int row) {
  constexpr std::uint32_t kBoth = ui::listview::LVIS_SELECTED | ui::listview::LVIS_FOCUSED;
  ui::listview::setItemState(rowsOf(dialog), row, kBoth, kBoth);
}

// Runs the options list; list acts on it once it is up, and every page that opens over it is
// recorded with the text of its control 621 and then cancelled.
class OptionsRun {
 public:
  using Steps = std::function<void(WindowHandle dialog)>;

  explicit OptionsRun(Steps steps) : steps_(std::move(steps)) {
    ui::setModalHook([this](const ui::ModalEvent& event) { return OnModal(event); });
  }
  ~OptionsRun() { ui::setModalHook({}); }

  std::intptr_t Run(OptionsListDialog& dialog) { return dialog.Run(nullptr); }

  std::vector<int> pages;
  std::vector<std::u16string> secondLabels;
  std::vector<std::u16string> boxes;
  // What a page does once it is up; by default it is cancelled.
  std::function<void(WindowHandle page)> onPage = [](WindowHandle page) {
    ui::testing::pressKey(page, VK_ESCAPE);
  };

 private:
  int OnModal(const ui::ModalEvent& event) {
    if (event.kind == ui::ModalEvent::Kind::MessageBox) {
      boxes.push_back(event.text);
      return IDOK;
    }
    const WindowHandle window = event.window;
    if (event.templateId != OptionsListDialog::kTemplateId) {
      pages.push_back(event.templateId);
      secondLabels.push_back(ui::text(ui::control(window, 621)));
      ui::postToUiThread([this, window] { onPage(window); });
      return 0;
    }
    ui::postToUiThread([this, window] {
      steps_(window);
      ui::postToUiThread([window] { ui::endDialog(window, kLeftOpen); });
    });
    return 0;
  }

  Steps steps_;
};

class OptionsListTest : public ::testing::Test {
 protected:
  ~OptionsListTest() override { ::unsetenv("QUORBIT_PLATFORM"); }
  Settings settings;
};

// Each row opens its own page in the list's order, the cache page with the cache folder; a page
// leaves the list open behind it.
TEST_F(OptionsListTest, RowsOpenTheirPagesInOrderAndTheListStaysOpen) {
  OptionsListDialog dialog(settings, kCacheFolder);
  std::vector<LParam> labels;
  bool openAfterPages = false;
  std::u16string title;
  OptionsRun run([&](WindowHandle d) {
    title = ui::text(d);
    for (int row = 0; row < ui::listview::itemCount(rowsOf(d)); ++row) {
      labels.push_back(ui::listview::itemData(rowsOf(d), row));
    }
    EXPECT_EQ(ui::listview::nextItem(rowsOf(d), -1, ui::listview::LVNI_SELECTED), 0);
    for (int row = 0; row < 5; ++row) {
      select(d, row);
      ui::testing::pressKey(rowsOf(d), VK_RETURN);
    }
    openAfterPages = ui::isWindow(d);
    ui::testing::pressKey(d, VK_ESCAPE);
  });
  EXPECT_EQ(run.Run(dialog), IDCANCEL);
  EXPECT_EQ(title, std::u16string(res::string(OptionsListDialog::kTitleString)));
  // The last row, the program's own Muted page, is opened by its own tests.
  EXPECT_EQ(labels, (std::vector<LParam>{241, 242, 243, 245, 244, 1151}));
  EXPECT_EQ(run.pages, (std::vector<int>{456, 457, 458, 465, 462}));
  ASSERT_EQ(run.secondLabels.size(), 5u);
  EXPECT_EQ(run.secondLabels[4], kCacheFolder);
  EXPECT_TRUE(openAfterPages);
  EXPECT_TRUE(run.boxes.empty());
}

// A tap opens a row's page; on a touch screen OK then closes the list.
TEST_F(OptionsListTest, TapOpensAPageAndOkClosesTheListOnATouchScreen) {
  int changes = 0;
  OptionsListDialog dialog(settings, kCacheFolder, [&] { ++changes; });
  OptionsRun run([&](WindowHandle d) {
    Rect row;
    ASSERT_TRUE(ui::listview::itemRect(rowsOf(d), 2, ui::listview::LVIR_BOUNDS, row));
    ui::testing::tap(rowsOf(d), Point{4, row.top + 2});
    ui::testing::pressSoftKey(d, 0);
  });
  run.onPage = [](WindowHandle page) { ui::testing::pressSoftKey(page, 0); };
  EXPECT_EQ(run.Run(dialog), IDOK);
  EXPECT_EQ(run.pages, std::vector<int>{458});
  // The page ended with OK: the host heard of the change once.
  EXPECT_EQ(changes, 1);
}

// On a keypad phone OK opens the selected row's page and only Close ends the list; a page left
// with Cancel is no change.
TEST_F(OptionsListTest, OnASmartphoneOkOpensTheSelectedPage) {
  ::setenv("QUORBIT_PLATFORM", "SmartPhone", 1);
  int changes = 0;
  OptionsListDialog dialog(settings, kCacheFolder, [&] { ++changes; });
  bool openAfterOk = false;
  OptionsRun run([&](WindowHandle d) {
    select(d, 3);
    ui::testing::pressSoftKey(d, 0);
    openAfterOk = ui::isWindow(d);
    ui::testing::pressSoftKey(d, 1);
  });
  EXPECT_EQ(run.Run(dialog), IDCANCEL);
  EXPECT_EQ(run.pages, std::vector<int>{465});
  EXPECT_TRUE(openAfterOk);
  EXPECT_EQ(changes, 0);
}

}  // namespace
