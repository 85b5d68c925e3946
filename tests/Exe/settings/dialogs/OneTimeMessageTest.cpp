// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "Platform/res/Resources.h"
#include "Platform/ui/MessageBox.h"
#include "Platform/ui/ModalHook.h"
#include "Platform/ui/Window.h"
#include "Shared/settings/Settings.h"
#include "tests/Exe/views/list/WindowLayerEnvironment.h"
#include "tests/Platform/registry/TempRegistry.h"
#include "tests/support/ScreenForm.h"

namespace {

TEST(OneTimeMessageTest, HintIsShownOnceThroughTheMessageBoxAlsoAcrossRuns) {
  const ScreenFormScope phone("phone");  // the phone's boxes after each action
  TempRegistry registry;
  std::vector<ui::ModalEvent> boxes;
  ui::setModalHook([&boxes](const ui::ModalEvent& event) {
    if (event.kind != ui::ModalEvent::Kind::MessageBox) return 0;
    boxes.push_back(event);
    return IDOK;
  });
  {
    Settings settings;
    ASSERT_EQ(settings.Load(), S_OK);
    EXPECT_EQ(settings.ShowOneTimeMessage(nullptr, kHintGeotag), S_OK);
    EXPECT_EQ(settings.ShowOneTimeMessage(nullptr, kHintGeotag), E_FAIL);
    EXPECT_EQ(settings.ShowOneTimeMessage(nullptr, 304), E_FAIL);  // not a hint
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, std::u16string(res::string(kHintGeotag)));
    EXPECT_EQ(boxes[0].caption, std::u16string(res::string(150)));
    EXPECT_EQ(boxes[0].flags & ui::MB_ICONINFORMATION, ui::MB_ICONINFORMATION);
    ASSERT_EQ(settings.Save(), S_OK);
  }
  Settings nextRun;
  ASSERT_EQ(nextRun.Load(), S_OK);
  EXPECT_EQ(nextRun.ShowOneTimeMessage(nullptr, kHintGeotag), E_FAIL);
  EXPECT_EQ(nextRun.ShowOneTimeMessage(nullptr, kHintDirectMessage), S_OK);
  EXPECT_EQ(boxes.size(), 2u);
  ui::setModalHook({});
}

}  // namespace
