// SPDX-License-Identifier: GPL-3.0-or-later
// The window base, the dialog helpers, the wait cursor and the settings' seams.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Platform/res/Resources.h"
#include "Platform/ui/DeviceContext.h"
#include "Platform/ui/Handles.h"
#include "Platform/ui/Menu.h"
#include "Platform/ui/ModalHook.h"
#include "Platform/ui/Screen.h"
#include "Platform/ui/TestDriver.h"
#include "Platform/ui/Window.h"
#include "Shared/settings/WindowSeams.h"
#include "Shared/ui/DialogHelpers.h"
#include "Shared/ui/Layout.h"
#include "Shared/ui/WaitCursor.h"
#include "Shared/ui/WindowBase.h"
#include "Shared/ui/WindowLayer.h"
#include "tests/Shared/ui/FrameworkFixture.h"
#include "tests/support/ScreenForm.h"

namespace {

// A dialog as the dialog classes write them: set-up on WM_INITDIALOG, OK and Cancel commands.
class SampleDialog : public WindowBase {
 public:
  LResult HandleMessage(WindowHandle window, MessageId message, WParam wParam, LParam lParam,
                        bool& handled) override {
    switch (message) {
      case WM_INITDIALOG:
        boundAtInit = this->window() == window;
        InitDialogForDevice(window);
        if (FAILED(CreateMenuBar(window, 403, &bar, true))) ui::endDialog(window, IDCANCEL);
        handled = true;
        return 1;
      case WM_COMMAND:
        if (loWord(wParam) == IDOK || loWord(wParam) == IDCANCEL) {
          ui::endDialog(window, loWord(wParam));
          handled = true;
        }
        return 0;
      case WM_DESTROY:
        bar.reset();
        handled = true;
        return 0;
      default:
        return WindowBase::HandleMessage(window, message, wParam, lParam, handled);
    }
  }
  bool boundAtInit = false;
  ui::OwnedWindow bar;
};

TEST_F(FrameworkTest, DialogIsBoundForItsLifetime) {
  SampleDialog dialog;
  WindowHandle seen = nullptr;
  ui::setModalHook([&](const ui::ModalEvent& event) {
    seen = event.window;
    EXPECT_EQ(dialog.window(), event.window);
    EXPECT_TRUE(ui::testing::pressSoftKey(event.window, 0));
    return 0;
  });
  EXPECT_EQ(dialog.RunDialog(452, nullptr), IDOK);
  EXPECT_TRUE(dialog.boundAtInit);
  EXPECT_EQ(dialog.window(), nullptr) << "unbound once the dialog is destroyed";
  EXPECT_FALSE(ui::isWindow(seen));
  EXPECT_EQ(dialog.bar.get(), nullptr);
}

// WindowBase's own handling of WM_CLOSE destroys the window, and the object must then no longer
// point to it.
TEST_F(FrameworkTest, UnhandledCloseDestroysATopLevelWindow) {
  WindowBase plain;
  WindowHandle window = plain.CreateTopLevel(u"plain");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(plain.window(), window);
  ui::sendMessage(window, WM_CLOSE, 0, 0);
  EXPECT_FALSE(ui::isWindow(window));
  EXPECT_EQ(plain.window(), nullptr);
}

TEST_F(FrameworkTest, CreateMenuBarReplacesTheBarInTheSlot) {
  WindowBase plain;
  WindowHandle window = plain.CreateTopLevel(u"bars");
  ui::OwnedWindow slot;
  ASSERT_EQ(CreateMenuBar(window, 403, &slot, false), S_OK);
  WindowHandle first = slot.get();
  ASSERT_EQ(CreateMenuBar(window, 403, &slot, true), S_OK);
  EXPECT_NE(slot.get(), first);
  EXPECT_FALSE(ui::isWindow(first));
  EXPECT_EQ(ui::testing::menuBarCount(window), 1);

  EXPECT_EQ(SetSoftKeyText(slot.get(), IDOK, u"Sign in"), S_OK);
  EXPECT_EQ(ui::softKeyText(slot.get(), IDOK), u"Sign in");
  EXPECT_EQ(SetSoftKeyText(slot.get(), IDOK, nullptr), E_INVALIDARG);
  EXPECT_EQ(SetSoftKeyText(slot.get(), 4242, u"x"), E_FAIL);

  EXPECT_EQ(CreateMenuBar(window, 403, nullptr, false), E_INVALIDARG);
  EXPECT_EQ(CreateMenuBar(window, 99999, &slot, false), E_FAIL);
  EXPECT_EQ(slot.get(), nullptr) << "a failed bar leaves the slot empty";
  EXPECT_EQ(ui::testing::menuBarCount(window), 0);
  ui::destroyWindow(window);
}

TEST_F(FrameworkTest, BoldFontAndFontsOnControls) {
  EXPECT_EQ(CreateBoldFont(nullptr), E_INVALIDARG);
  ui::Font font;
  ASSERT_EQ(CreateBoldFont(&font), S_OK);
  const ui::LogicalFont description = ui::describeFont(font.get());
  EXPECT_EQ(description.height, -13);  // 96 * 10 / 72
  EXPECT_EQ(description.weight, ui::FW_BOLD);

  WindowBase plain;
  WindowHandle window = plain.CreateTopLevel(u"fonts");
  ui::createControl(window, ui::ControlKind::Label, 620, Rect{0, 0, 50, 20}, 0, u"User");
  EXPECT_EQ(SetFontOn(window, nullptr, {620}), E_FAIL);
  EXPECT_EQ(SetFontOn(window, font.get(), {620, 621}), S_OK);
  ui::destroyWindow(window);
  ui::testing::processEvents();
}

// The return value is worked out before wait is destroyed, so it tells whether the cursor was up
// inside the function. The callers look again afterwards to see that it was taken down.
bool leavesEarly(bool early) {
  WaitCursor wait;
  if (early) return ui::isWaitCursorShown();
  { WaitCursor inner; }
  return ui::isWaitCursorShown();
}

TEST_F(FrameworkTest, WaitCursorIsRestoredOnEveryPath) {
  EXPECT_TRUE(leavesEarly(true));
  EXPECT_FALSE(ui::isWaitCursorShown());
  EXPECT_TRUE(leavesEarly(false)) << "an inner cursor leaves the outer one up";
  EXPECT_FALSE(ui::isWaitCursorShown());
}

TEST_F(FrameworkTest, SettingsSeamsReachTheWindowLayer) {
  const ScreenFormScope phone("phone");  // the phone's boxes after each action
  FontHandle font = nullptr;
  ASSERT_EQ(seams::createFont(FontRequest{}, font), S_OK);
  EXPECT_FALSE(seams::isPlaceholderFont(font));
  EXPECT_EQ(ui::describeFont(font).weight, 700);
  seams::deleteFont(font);

  std::u16string shown;
  ui::setModalHook([&](const ui::ModalEvent& event) {
    shown = event.text;
    return IDOK;
  });
  EXPECT_EQ(seams::messageBox(nullptr, u"hint", u"Quorbit", kMessageBoxIconInformation), IDOK);
  EXPECT_EQ(shown, u"hint");
  EXPECT_EQ(seams::smallIconWidth(), 16);
}

}  // namespace
