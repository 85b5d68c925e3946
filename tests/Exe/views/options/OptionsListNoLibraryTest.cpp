// SPDX-License-Identifier: GPL-3.0-or-later
// The options list in a program whose folder holds no utils library.
#include <gtest/gtest.h>

#include "Exe/views/OptionsListDialog.h"
#include "Platform/res/Resources.h"
#include "Platform/ui/ModalHook.h"
#include "Platform/ui/TestDriver.h"
#include "Platform/ui/Window.h"
#include "Shared/settings/Settings.h"
#include "tests/Exe/settings/dialogs/DialogScript.h"
#include "tests/Exe/views/list/WindowLayerEnvironment.h"

namespace {

// Choosing a row says that the options are missing, changes nothing and keeps the list open.
TEST(OptionsListNoLibrary, ARowSaysThePagesAreMissingAndTheListStays) {
  Settings settings;
  settings.Theme = 2;
  int changes = 0;
  OptionsListDialog dialog(settings, u"/tmp/", [&] { ++changes; });
  bool stayed = false;
  DialogScript script(OptionsListDialog::kTemplateId, [&](WindowHandle d) {
    ui::testing::pressKey(ui::control(d, kListControlId), VK_RETURN);
    stayed = ui::isWindow(d);
    ui::testing::pressKey(d, VK_ESCAPE);
  });
  EXPECT_EQ(dialog.Run(nullptr), IDCANCEL);
  EXPECT_TRUE(stayed);
  EXPECT_EQ(changes, 0);
  EXPECT_EQ(settings.Theme, 2);
  ASSERT_EQ(script.boxes().size(), 1u);
  EXPECT_EQ(script.boxes()[0].text, std::u16string(res::string(1081)));
}

}  // namespace
