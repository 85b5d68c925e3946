// SPDX-License-Identifier: GPL-3.0-or-later
// The Muted page driven by keys as a person uses it, against mutes kept in a settings file of the
// test's own.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "Exe/timeline/MuteList.h"
#include "Exe/views/MutedPage.h"
#include "Platform/registry/UserStore.h"
#include "Platform/ui/Controls.h"
#include "Platform/ui/ModalHook.h"
#include "Platform/ui/TestDriver.h"
#include "Platform/ui/Window.h"
#include "tests/Exe/views/list/WindowLayerEnvironment.h"

namespace {

constexpr std::intptr_t kLeftOpen = -2;
constexpr int kMenuKey = 1;

using Rows = std::vector<std::pair<MuteKind, std::u16string>>;

class MutedPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/quorbit-muted-page-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    ::setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
    registry::useDefaultStore();
    ASSERT_EQ(mutes.Load(u"demo"), S_OK);
  }
  void TearDown() override {
    ui::setModalHook({});
    registry::useStoreAt(folder_ + "/closed/registry.db");
    std::filesystem::remove_all(folder_);
  }

  // Runs the page with steps acting on it once it is up; a page the steps leave open is ended
  // with kLeftOpen, so that a faulty page fails its test instead of hanging it.
  std::intptr_t run(MutedPage& page, std::function<void(WindowHandle)> steps) {
    ui::setModalHook([&](const ui::ModalEvent& event) {
      if (event.kind == ui::ModalEvent::Kind::MessageBox) {
        boxes.push_back(event.text);
        return IDOK;
      }
      const WindowHandle window = event.window;
      ui::postToUiThread([window, &steps] {
        steps(window);
        ui::postToUiThread([window] {
          if (ui::isWindow(window)) ui::endDialog(window, kLeftOpen);
        });
      });
      return 0;
    });
    return page.Run(nullptr);
  }

  // Types into whatever has the focus, as keys would.
  static void type(std::u16string_view text) { ui::testing::typeText(ui::focus(), text); }

  MuteList mutes;
  std::vector<std::u16string> boxes;

 private:
  std::string folder_;
};

// The page opens ready to type: what is typed and Return mutes it at once, its kind told by its
// first character ("Add as a program" takes it as a program); Remove takes the selected row out.
// Every change is stored as it is made, so leaving with Escape keeps them.
TEST_F(MutedPageTest, TypedMutesAreAddedAtOnceRemovedAndKeptWhenThePageIsLeft) {
  MutedPage page(mutes);
  Rows added, afterRemove;
  bool editFocused = false;
  std::u16string notice;
  const std::intptr_t result = run(page, [&](WindowHandle d) {
    const WindowHandle edit = ui::control(d, MutedPage::kEdit);
    editFocused = ui::focus() == edit;
    for (const char16_t* typed : {u"@Bob", u"#spoilers", u"new phone"}) {
      type(typed);
      ui::testing::pressKey(ui::focus(), VK_RETURN);
    }
    ui::testing::typeText(edit, u"AutoPoster");
    ASSERT_TRUE(ui::testing::chooseMenuItem(d, kMenuKey, MutedPage::kAddProgram));
    added = page.rows();
    notice = ui::listview::notice(ui::control(d, kListControlId));
    // The word's row: users come first, then words.
    const WindowHandle list = ui::control(d, kListControlId);
    constexpr std::uint32_t kBoth = ui::listview::LVIS_SELECTED | ui::listview::LVIS_FOCUSED;
    ui::listview::setItemState(list, 1, kBoth, kBoth);
    ASSERT_TRUE(ui::testing::chooseMenuItem(d, kMenuKey, MutedPage::kRemove));
    afterRemove = page.rows();
    ui::testing::pressKey(d, VK_ESCAPE);
  });
  EXPECT_EQ(result, IDCANCEL);
  EXPECT_TRUE(editFocused);
  EXPECT_EQ(added, (Rows{{MuteKind::User, u"Bob"},
                         {MuteKind::Word, u"new phone"},
                         {MuteKind::Hashtag, u"spoilers"},
                         {MuteKind::Program, u"AutoPoster"}}));
  EXPECT_EQ(notice, u"Muted: AutoPoster");
  EXPECT_EQ(afterRemove, (Rows{{MuteKind::User, u"Bob"},
                               {MuteKind::Hashtag, u"spoilers"},
                               {MuteKind::Program, u"AutoPoster"}}));
  EXPECT_TRUE(boxes.empty());
  MuteList stored;
  ASSERT_EQ(stored.Load(u"demo"), S_OK);
  EXPECT_EQ(stored.Values(MuteKind::User), std::vector<std::u16string>{u"Bob"});
  EXPECT_TRUE(stored.Values(MuteKind::Word).empty());
  EXPECT_EQ(stored.Values(MuteKind::Hashtag), std::vector<std::u16string>{u"spoilers"});
  EXPECT_EQ(stored.Values(MuteKind::Program), std::vector<std::u16string>{u"AutoPoster"});
}

// What mutes nothing adds nothing and shows no box; a mute already there in another letter case
// is not added twice. Return with the edit empty closes the page with OK.
TEST_F(MutedPageTest, NothingOrTheSameAgainAddsNoRowAndReturnOnAnEmptyEditCloses) {
  ASSERT_EQ(mutes.Add(MuteKind::User, u"bob"), S_OK);
  MutedPage page(mutes);
  std::vector<std::u16string> left;
  Rows rows;
  const std::intptr_t result = run(page, [&](WindowHandle d) {
    const WindowHandle edit = ui::control(d, MutedPage::kEdit);
    for (const char16_t* typed : {u"   ", u"@", u"#", u"@BOB"}) {
      ui::setText(edit, u"");
      ui::testing::typeText(edit, typed);
      ui::testing::pressKey(edit, VK_RETURN);
      left.push_back(ui::text(edit));
    }
    rows = page.rows();
    ui::setText(edit, u"");
    ui::testing::pressKey(edit, VK_RETURN);
  });
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(rows, (Rows{{MuteKind::User, u"bob"}}));
  EXPECT_TRUE(boxes.empty());
  // A text that muted nothing stays in the edit to be corrected; the repeated user was taken.
  EXPECT_EQ(left, (std::vector<std::u16string>{u"   ", u"@", u"#", u""}));
}

}  // namespace
