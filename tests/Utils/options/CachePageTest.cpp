// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Platform/res/Resources.h"
#include "Platform/ui/MessageBox.h"
#include "Platform/ui/TestDriver.h"
#include "Platform/ui/Window.h"
#include "Utils/options/CacheOptionsPage.h"
#include "Utils/options/OptionEntries.h"
#include "tests/Exe/settings/dialogs/DialogScript.h"
#include "tests/Exe/views/list/WindowLayerEnvironment.h"
#include "tests/Utils/media/TempFolder.h"
#include "tests/support/ScreenForm.h"

namespace {

constexpr int kEmptyKey = 0;
constexpr int kDoneKey = 1;

std::u16string text(int id) { return res::string(id); }

TEST(CachePageTest, EmptyingClearsTheFolderSaysSoAndCloses) {
  const ScreenFormScope phone("phone");  // the phone's boxes after each action
  TempFolder cache;
  cache.write("friends.xml", 100);
  cache.write("avatar-1.png", 100);
  std::u16string shownFolder;
  DialogScript script(CacheOptionsPage::kTemplateId, [&](WindowHandle page) {
    shownFolder = ui::text(ui::control(page, CacheOptionsPage::kFolderLabel));
    ui::testing::pressSoftKey(page, kEmptyKey);
  });
  EXPECT_EQ(options::EditCacheOptions(nullptr, cache.folder().c_str()), S_OK);
  EXPECT_EQ(shownFolder, cache.folder());
  EXPECT_TRUE(std::filesystem::is_empty(cache.path()));
  ASSERT_EQ(script.boxes().size(), 1u);
  EXPECT_EQ(script.boxes()[0].text, text(CacheOptionsPage::kEmptiedString));
  EXPECT_EQ(script.boxes()[0].caption, text(150));
  EXPECT_EQ(script.boxes()[0].flags & ui::MB_ICONINFORMATION, ui::MB_ICONINFORMATION);
}

TEST(CachePageTest, AFailedEmptyingWarnsAndTheFolderStaysOpen) {
  // Too long for a cache path: the clean-up refuses it.
  const std::u16string folder = u"/tmp/" + std::u16string(300, u'x') + u"/";
  bool openAfterFailure = false;
  DialogScript script(CacheOptionsPage::kTemplateId, [&](WindowHandle page) {
    ui::testing::pressSoftKey(page, kEmptyKey);
    // Checked between the two keys: the page has closed either way by the time the entry returns.
    openAfterFailure = ui::isWindow(page);
    ui::testing::pressSoftKey(page, kDoneKey);
  });
  EXPECT_EQ(options::EditCacheOptions(nullptr, folder.c_str()), S_OK);
  EXPECT_TRUE(openAfterFailure);
  ASSERT_EQ(script.boxes().size(), 1u);
  EXPECT_EQ(script.boxes()[0].text, text(CacheOptionsPage::kFailedString));
  EXPECT_EQ(script.boxes()[0].flags & ui::MB_ICONWARNING, ui::MB_ICONWARNING);
}

TEST(CachePageTest, DoneAndEscapeLeaveTheFilesAndTheEntrySucceeds) {
  TempFolder cache;
  cache.write("friends.xml", 100);
  for (const bool escape : {false, true}) {
    CacheOptionsPage page(cache.folder());
    DialogScript script(CacheOptionsPage::kTemplateId, [&](WindowHandle dialog) {
      if (escape) {
        ui::testing::pressKey(dialog, VK_ESCAPE);
      } else {
        ui::testing::pressSoftKey(dialog, kDoneKey);
      }
    });
    // Both ways out give IDCANCEL from Run, although the entry above reports S_OK after Done.
    EXPECT_EQ(page.Run(nullptr), IDCANCEL);
    EXPECT_TRUE(script.boxes().empty());
  }
  EXPECT_TRUE(std::filesystem::exists(cache / "friends.xml"));
}

}  // namespace
