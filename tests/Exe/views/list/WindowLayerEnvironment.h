// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Starts the window layer once for a test program: a 96-dpi Pocket PC screen on the offscreen
// platform, the resource bundle of the build and the settings' seams.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "Platform/res/Resources.h"
#include "Platform/ui/Window.h"
#include "Shared/ui/WindowLayer.h"

class WindowLayerEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    ::setenv("QUORBIT_DPI", "96", 1);
    ::unsetenv("QUORBIT_PLATFORM");
    ASSERT_TRUE(ui::initialize());
    ASSERT_TRUE(res::load(QUORBIT_BIN_DIR "/QuorbitRes.rcc"));
    ASSERT_TRUE(InstallWindowLayer());
  }
};

inline const ::testing::Environment* const kWindowLayerEnvironment =
    ::testing::AddGlobalTestEnvironment(new WindowLayerEnvironment);
