// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window layer as the framework's tests use it: offscreen at 96 dpi with the real resource
// bundle, and no modal hook left behind by a test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Platform/res/Resources.h"
#include "Platform/ui/ModalHook.h"
#include "Shared/ui/Layout.h"
#include "Shared/ui/WindowLayer.h"

class FrameworkTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("QUORBIT_DPI", "96", 1);
    ResetScaleForTests();
    ASSERT_TRUE(res::load(std::string(QUORBIT_BIN_DIR) + "/QuorbitRes.rcc"));
    ASSERT_TRUE(InstallWindowLayer());
  }
  void TearDown() override { ui::setModalHook({}); }
};
