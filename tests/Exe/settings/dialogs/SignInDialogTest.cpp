// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "Exe/settings/SignInDialog.h"
#include "Platform/res/Resources.h"
#include "Platform/ui/Controls.h"
#include "Platform/ui/DeviceContext.h"
#include "Platform/ui/Menu.h"
#include "Platform/ui/MessageBox.h"
#include "Platform/ui/Screen.h"
#include "Platform/ui/TestDriver.h"
#include "Platform/ui/Window.h"
#include "Shared/settings/Settings.h"
#include "Shared/ui/Layout.h"
#include "tests/Exe/settings/dialogs/DialogScript.h"
#include "tests/Exe/views/list/WindowLayerEnvironment.h"
#include "tests/Platform/registry/TempRegistry.h"

namespace {

constexpr int kOkKey = 0;
constexpr int kCancelKey = 1;

WindowHandle userEdit(WindowHandle dialog) {
  return ui::control(dialog, SignInDialog::kUserNameEdit);
}
WindowHandle passwordEdit(WindowHandle dialog) {
  return ui::control(dialog, SignInDialog::kPasswordEdit);
}
// Finds the key by its command, whereas pressSoftKey takes the key's position.
bool okEnabled(WindowHandle dialog) { return ui::isSoftKeyEnabled(ui::menuBarOf(dialog), IDOK); }

class SignInDialogTest : public ::testing::Test {
 protected:
  // A failed load here makes the test framework skip the test body.
  void SetUp() override { ASSERT_EQ(settings.Load(), S_OK); }
  // Declared before the settings, so the temporary registry is in place when SetUp loads them.
  TempRegistry registry;
  Settings settings;
};

TEST_F(SignInDialogTest, OkKeyFollowsBothEdits) {
  struct Case {
    const char* name;
    std::u16string user;
    std::u16string password;
    bool enabled;
  };
  const Case cases[] = {
      {"nothing typed", u"", u"", false},
      {"only the user name", u"amy", u"", false},
      {"only the password", u"", u"secret", false},
      {"both", u"amy", u"secret", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SignInDialog dialog(settings);
    // The script is destroyed at the end of each pass, which removes its hook and runs its queued
    // work before the next case installs another.
    DialogScript script(SignInDialog::kTemplateId, [&c](WindowHandle d) {
      EXPECT_FALSE(okEnabled(d));
      ui::testing::typeText(userEdit(d), c.user);
      ui::testing::typeText(passwordEdit(d), c.password);
      EXPECT_EQ(okEnabled(d), c.enabled);
      if (c.enabled) {
        // Deleting the user name again takes the key away.
        ui::setFocus(userEdit(d));
        // The Backspaces below are sent to the dialog, not to the edit, so the focus change is
        // processed first.
        ui::testing::processEvents();
        // For "amy" this is three presses. The password stays filled in, so the empty user name
        // alone must disable OK.
        for (std::size_t i = 0; i < c.user.size(); ++i) ui::testing::pressKey(d, VK_BACK);
        EXPECT_EQ(ui::text(userEdit(d)), u"");
        EXPECT_FALSE(okEnabled(d));
      }
      ui::testing::pressSoftKey(d, kCancelKey);
    });
    EXPECT_EQ(dialog.Run(nullptr), IDCANCEL);
    // Shows that the dialog really opened; a Run that returned IDCANCEL without opening it would
    // pass the check above.
    EXPECT_EQ(script.dialogsOpened(), 1);
  }
}

TEST_F(SignInDialogTest, PrefilledDialogStartsWithOkAndSignsIn) {
  SignInDialog dialog(settings, u"amy", u"secret");
  DialogScript script(SignInDialog::kTemplateId, [](WindowHandle d) {
    EXPECT_EQ(ui::text(userEdit(d)), u"amy");
    // Text given to the constructor counts like typed text, so OK is enabled before any edit
    // changes.
    EXPECT_TRUE(okEnabled(d));
    // The password is masked, never shown.
    EXPECT_NE(ui::windowStyle(passwordEdit(d)) & ui::kStylePassword, 0u);
    ui::testing::pressSoftKey(d, kOkKey);
  });
  ASSERT_EQ(dialog.Run(nullptr), IDOK);
  EXPECT_EQ(dialog.userName(), u"amy");
  EXPECT_TRUE(dialog.password() == u"secret");
  EXPECT_TRUE(script.boxes().empty());
}

TEST_F(SignInDialogTest, ControlsSpanTheDialogAndOnlyTheNoteIsGrey) {
  SignInDialog dialog(settings);
  DialogScript script(SignInDialog::kTemplateId, [](WindowHandle d) {
    // Wider than the template, so only stretching puts the controls at the margins.
    ASSERT_TRUE(ui::moveWindow(d, Rect{0, 0, 320, 360}));
    ui::testing::processEvents();
    const int width = ui::clientRect(d).width();
    // Guards the checks below: in a narrower window the controls could reach the margins without
    // being stretched.
    ASSERT_GT(width, 240);
    for (int id :
         {SignInDialog::kUserNameLabel, SignInDialog::kPasswordLabel, SignInDialog::kNoteLabel,
          SignInDialog::kUserNameEdit, SignInDialog::kPasswordEdit}) {
      SCOPED_TRACE(id);
      const Rect place = ui::rectInParent(ui::control(d, id));
      EXPECT_EQ(place.left, ScaleX(7));
      // If ScaleX leaves 7 unchanged and the client area is 320 wide, the controls run from 7 to
      // 313.
      EXPECT_EQ(place.right, width - ScaleX(7));
    }
    // Asked the way a label asks before it paints.
    for (int id : {SignInDialog::kNoteLabel, SignInDialog::kUserNameLabel}) {
      ui::ImageSurface surface(4, 4, rgb(255, 255, 255));
      // The colour is preset on a new surface for each label, so a label the dialog leaves alone
      // reads back as ordinary window text and only the note must come back changed.
      surface.dc().setTextColour(ui::systemColour(ui::COLOR_WINDOWTEXT));
      ui::sendMessage(d, WM_CTLCOLORSTATIC, reinterpret_cast<WParam>(&surface.dc()),
                      reinterpret_cast<LParam>(ui::control(d, id)));
      const int expected =
          id == SignInDialog::kNoteLabel ? ui::COLOR_GRAYTEXT : ui::COLOR_WINDOWTEXT;
      EXPECT_EQ(surface.dc().textColour(), ui::systemColour(expected)) << id;
    }
    ui::testing::pressSoftKey(d, kCancelKey);
  });
  EXPECT_EQ(dialog.Run(nullptr), IDCANCEL);
}

TEST_F(SignInDialogTest, EmailAddressIsRefusedWithTheHintAndTheNameEmptied) {
  SignInDialog dialog(settings);
  DialogScript script(SignInDialog::kTemplateId, [](WindowHandle d) {
    ui::testing::typeText(userEdit(d), u"amy@example.com");
    ui::testing::typeText(passwordEdit(d), u"secret");
    ASSERT_TRUE(ui::testing::pressSoftKey(d, kOkKey));
    // Still open, the name emptied and focused for typing again.
    ui::testing::processEvents();
    EXPECT_TRUE(ui::isWindow(d));
    EXPECT_EQ(ui::text(userEdit(d)), u"");
    EXPECT_EQ(ui::focus(), userEdit(d));
    // The password is still filled in, so OK is disabled by the emptied name alone.
    EXPECT_FALSE(okEnabled(d));
    // Only the name is typed again; the password returned after Run must therefore have survived
    // the refusal.
    ui::testing::typeText(userEdit(d), u"amy");
    ui::testing::pressSoftKey(d, kOkKey);
  });
  ASSERT_EQ(dialog.Run(nullptr), IDOK);
  EXPECT_EQ(dialog.userName(), u"amy");
  EXPECT_TRUE(dialog.password() == u"secret");
  // One box for two presses of OK: the address raised the hint and "amy" did not.
  ASSERT_EQ(script.boxes().size(), 1u);
  const ui::ModalEvent& box = script.boxes()[0];
  EXPECT_EQ(box.text, std::u16string(res::string(SignInDialog::kScreenNameHint)));
  EXPECT_EQ(box.caption, settings.Caption);
  EXPECT_EQ(box.flags & ui::MB_ICONINFORMATION, ui::MB_ICONINFORMATION);
}

TEST_F(SignInDialogTest, EditsTakeAtMostFiftyCharacters) {
  const std::u16string sixty(60, u'n');
  SignInDialog dialog(settings, sixty, sixty);
  DialogScript script(SignInDialog::kTemplateId, [&sixty](WindowHandle d) {
    // The limit also cuts text passed to the constructor, not just typing: 60 characters become
    // 50.
    EXPECT_EQ(ui::text(userEdit(d)).size(), 50u);
    // Emptied first, so the typed characters meet the limit on their own instead of an edit that
    // is already full.
    ui::setText(passwordEdit(d), u"");
    ui::testing::typeText(passwordEdit(d), sixty);
    EXPECT_EQ(ui::text(passwordEdit(d)).size(), 50u);
    ui::testing::pressSoftKey(d, kOkKey);
  });
  ASSERT_EQ(dialog.Run(nullptr), IDOK);
  EXPECT_EQ(dialog.userName(), std::u16string(50, u'n'));
  EXPECT_EQ(dialog.password().size(), 50u);
}

// On a desktop Backspace deletes in the edit and Escape is Cancel, even with text typed.
TEST_F(SignInDialogTest, BackspaceDeletesAndEscapeCancels) {
  SignInDialog dialog(settings);
  DialogScript script(SignInDialog::kTemplateId, [](WindowHandle d) {
    ui::testing::typeText(userEdit(d), u"amyx");
    ui::setFocus(userEdit(d));
    ui::testing::processEvents();
    // One Backspace turns "amyx" into "amy" and must not close the dialog.
    ui::testing::pressKey(d, VK_BACK);
    EXPECT_TRUE(ui::isWindow(d));
    EXPECT_EQ(ui::text(userEdit(d)), u"amy");
    ui::testing::pressKey(d, VK_ESCAPE);
  });
  // IDCANCEL rather than kLeftOpen shows that Escape closed the dialog, not the script's fallback.
  EXPECT_EQ(dialog.Run(nullptr), IDCANCEL);
}

}  // namespace
