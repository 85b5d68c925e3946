// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "Exe/shell/ProgramVersion.h"
#include "Platform/ui/ProgramIdentity.h"
#include "Platform/ui/Window.h"

namespace {

TEST(ProgramIdentityTest, WindowsCarryTheDesktopNameAndTheBuiltInIcon) {
  ASSERT_TRUE(ui::initialize());
  bool named = false;
  // Where the program is not installed, the icon comes from the pictures built into it.
  ui::runOnUiThread([&] { named = ui::setProgramIdentity(kDesktopEntryId); });
  ASSERT_TRUE(named);
  EXPECT_EQ(ui::programDesktopId(), kDesktopEntryId);
  EXPECT_TRUE(ui::programHasIcon());
}

}  // namespace
