// SPDX-License-Identifier: GPL-3.0-or-later
// Modal dialogs from the bundle's templates, driven through the modal seam as a person would.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Platform/res/Resources.h"
#include "Platform/ui/Controls.h"
#include "Platform/ui/Menu.h"
#include "Platform/ui/MessageBox.h"
#include "Platform/ui/ModalHook.h"
#include "Platform/ui/TestDriver.h"
#include "Platform/ui/Window.h"

namespace {

constexpr int kSignIn = 452;
constexpr int kUserEdit = 651;
constexpr int kPasswordEdit = 652;

class DialogTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(res::load(std::string(QUORBIT_BIN_DIR) + "/QuorbitRes.rcc"));
    ASSERT_TRUE(ui::initialize());
  }
  void TearDown() override { ui::setModalHook({}); }
};

// A sign-in-like dialog: OK follows both edits, OK ends with IDOK, Cancel with IDCANCEL.
struct SignInState {
  WindowHandle bar = nullptr;
  std::u16string user;
  int changes = 0;
  bool overrideBack = false;
  int hotKeys = 0;
  int barId = 403;
  int menusOpened = 0;
  bool fullScreen = false;  // the dialog takes the phone's screen as it starts, as most do
};

SignInState* state = nullptr;

LResult signInProcedure(WindowHandle dialog, MessageId message, WParam wParam, LParam lParam) {
  switch (message) {
    case WM_INITDIALOG:
      if (state->fullScreen) ui::initDialogFullScreen(dialog);
      state->bar = ui::createMenuBar(dialog, state->barId, state->overrideBack);
      ui::enableSoftKey(state->bar, IDOK, false);
      ui::edit::setLimit(ui::control(dialog, kUserEdit), 50);
      return 1;
    case WM_COMMAND:
      if (hiWord(wParam) == EN_CHANGE) {
        ++state->changes;
        const bool both = !ui::text(ui::control(dialog, kUserEdit)).empty() &&
                          !ui::text(ui::control(dialog, kPasswordEdit)).empty();
        ui::enableSoftKey(state->bar, IDOK, both);
        return 1;
      }
      if (loWord(wParam) == IDOK || loWord(wParam) == IDCANCEL) {
        state->user = ui::text(ui::control(dialog, kUserEdit));
        ui::endDialog(dialog, loWord(wParam));
        return 1;
      }
      return 0;
    case WM_INITMENUPOPUP:
      ++state->menusOpened;
      return 1;
    case WM_HOTKEY:
      ++state->hotKeys;
      ui::sendBackToFocusWindow(message, wParam, lParam);
      return 1;
    default:
      return 0;
  }
}

TEST_F(DialogTest, TypingEnablesOkAndTheSoftKeyEndsTheDialog) {
  SignInState local;
  state = &local;
  bool okBeforePassword = true;
  ui::setModalHook([&](const ui::ModalEvent& event) {
    EXPECT_EQ(event.kind, ui::ModalEvent::Kind::Dialog);
    EXPECT_EQ(event.templateId, kSignIn);
    ui::testing::typeText(ui::control(event.window, kUserEdit), u"alice");
    okBeforePassword = ui::testing::pressSoftKey(event.window, 0);
    ui::testing::pressKey(event.window, VK_RETURN);  // Return must not get past a greyed OK
    EXPECT_TRUE(ui::isWindow(event.window));
    ui::testing::typeText(ui::control(event.window, kPasswordEdit), u"x1");
    EXPECT_TRUE(ui::testing::pressSoftKey(event.window, 0));
    return 0;
  });
  EXPECT_EQ(ui::dialogBox(kSignIn, nullptr, signInProcedure, 0), IDOK);
  EXPECT_FALSE(okBeforePassword) << "OK must stay disabled while the password is empty";
  EXPECT_EQ(local.user, u"alice");
  EXPECT_EQ(local.changes, 7);  // one EN_CHANGE per typed character
}

TEST_F(DialogTest, EditLimitStopsTyping) {
  SignInState local;
  state = &local;
  ui::setModalHook([&](const ui::ModalEvent& event) {
    ui::testing::typeText(ui::control(event.window, kUserEdit), std::u16string(60, u'a'));
    ui::testing::pressSoftKey(event.window, 1);
    return 0;
  });
  EXPECT_EQ(ui::dialogBox(kSignIn, nullptr, signInProcedure, 0), IDCANCEL);
  EXPECT_EQ(local.user.size(), 50u);
}

TEST_F(DialogTest, CloseAndBackWithoutOverrideAreCancel) {
  for (const bool useEscape : {false, true}) {
    SignInState local;
    state = &local;
    ui::setModalHook([&](const ui::ModalEvent& event) {
      if (useEscape)
        ui::testing::pressKey(event.window, VK_ESCAPE);
      else
        ui::sendMessage(event.window, WM_CLOSE, 0, 0);
      return 0;
    });
    EXPECT_EQ(ui::dialogBox(kSignIn, nullptr, signInProcedure, 0), IDCANCEL) << useEscape;
    EXPECT_EQ(local.hotKeys, 0);
  }
}

// A desktop has no Back key: Escape cancels a dialog even when it overrides Back, and Backspace
// deletes in the edit.
TEST_F(DialogTest, EscapeCancelsADialogThatOverridesBack) {
  SignInState local;
  local.overrideBack = true;
  state = &local;
  ui::setModalHook([&](const ui::ModalEvent& event) {
    ui::testing::typeText(ui::control(event.window, kUserEdit), u"bob");
    ui::testing::pressKey(event.window, VK_BACK);
    ui::testing::pressKey(event.window, VK_ESCAPE);
    return 0;
  });
  EXPECT_EQ(ui::dialogBox(kSignIn, nullptr, signInProcedure, 0), IDCANCEL);
  EXPECT_EQ(local.hotKeys, 0);
  EXPECT_EQ(local.user, u"bo");
}

// The soft keys answer the desktop's keys: Shift+F10 and the Menu key open the right key's menu,
// Ctrl+Return presses the left key, but only once it is enabled. The Menu key is pressed in an
// edit, whose own copy-and-paste menu used to take it.
TEST_F(DialogTest, DesktopKeysPressTheSoftKeys) {
  SignInState local;
  local.barId = 412;
  state = &local;
  ui::setModalHook([&](const ui::ModalEvent& event) {
    const WindowHandle user = ui::control(event.window, kUserEdit);
    ui::testing::typeText(user, u"amy");
    ui::testing::pressKey(event.window, VK_F10, ui::testing::kShift);
    ui::testing::pressKey(event.window, VK_APPS);
    EXPECT_EQ(local.menusOpened, 2);
    ui::setFocus(user);
    ui::testing::pressKey(event.window, VK_RETURN, ui::testing::kControl);
    EXPECT_TRUE(ui::isWindow(event.window)) << "a greyed OK must not end the dialog";
    ui::testing::typeText(ui::control(event.window, kPasswordEdit), u"pw");
    ui::testing::pressKey(event.window, VK_RETURN, ui::testing::kControl);
    return 0;
  });
  EXPECT_EQ(ui::dialogBox(kSignIn, nullptr, signInProcedure, 0), IDOK);
  EXPECT_EQ(local.user, u"amy");
}

bool inside(const Rect& inner, const Rect& outer) {
  return inner.left >= outer.left && inner.right <= outer.right && inner.top >= outer.top &&
         inner.bottom <= outer.bottom;
}

// A phone-sized window: the right soft key's menu used to open beside the key and run past the
// window's right edge, and a message box was as wide as half the desktop.
TEST_F(DialogTest, MenusAndMessageBoxesStayInsideTheWindow) {
  SignInState local;
  local.barId = 412;
  state = &local;
  bool menuInside = false, boxInside = false, boxSeen = false;
  ui::setModalHook([&](const ui::ModalEvent& event) {
    if (event.kind == ui::ModalEvent::Kind::MessageBox) return 0;  // the box opens for real
    const WindowHandle dialog = event.window;
    const Rect window = ui::testing::screenBounds(dialog);
    ui::testing::pressKey(dialog, VK_F10, ui::testing::kShift);
    Rect menu;
    menuInside = ui::testing::openPopupBounds(menu) && inside(menu, window);
    ui::testing::pressKeyInMenu(VK_ESCAPE);
    ui::postToUiThread([&, dialog] {
      ui::messageBox(dialog,
                     u"Quorbit checks for new items in the background every few minutes and can "
                     u"alert you. Change this under Options.",
                     u"Quorbit", ui::MB_OK | ui::MB_ICONINFORMATION);
      ui::endDialog(dialog, IDCANCEL);
    });
    // Queued behind the box: runs in its loop.
    ui::postToUiThread([&, window] {
      Rect box;
      boxSeen = ui::testing::openPopupBounds(box);
      boxInside = boxSeen && inside(box, window);
      ui::testing::dismissMessageBox();
    });
    return 0;
  });
  EXPECT_EQ(ui::dialogBox(kSignIn, nullptr, signInProcedure, 0), IDCANCEL);
  EXPECT_TRUE(menuInside);
  EXPECT_TRUE(boxSeen);
  EXPECT_TRUE(boxInside);
}

// A window whose edit has the keyboard, for a dialog or a message box to open over.
struct FocusedOwner {
  FocusedOwner() {
    window = ui::createWindow(u"owner", procedure, nullptr);
    if (!window) return;
    edit = ui::createControl(window, ui::ControlKind::Edit, 651, Rect{0, 0, 100, 24}, 0);
    ui::setFocus(edit);
  }
  ~FocusedOwner() {
    if (ui::isWindow(window)) ui::destroyWindow(window);
  }
  static LResult procedure(WindowHandle, MessageId, WParam, LParam) { return 0; }
  WindowHandle window = nullptr;
  WindowHandle edit = nullptr;
};

// A dialog belongs to the window that opened it: it opens centred over it (also one that takes the
// phone screen as it starts, larger than its template), and once it has ended
// the keyboard is back in that window (the focus had stayed nowhere where the window manager
// leaves it to the pointer).
TEST_F(DialogTest, ADialogOpensOverItsOwnerAndGivesItTheKeyboardBack) {
  FocusedOwner owner;
  ASSERT_NE(owner.window, nullptr);
  const WindowHandle edit = owner.edit;
  SignInState local;
  local.fullScreen = true;
  state = &local;
  Rect dialog{};
  ui::setModalHook([&](const ui::ModalEvent& event) {
    if (event.kind != ui::ModalEvent::Kind::Dialog) return 0;
    dialog = ui::testing::screenBounds(event.window);
    ui::endDialog(event.window, IDCANCEL);
    return 0;
  });
  EXPECT_EQ(ui::dialogBox(kSignIn, owner.window, signInProcedure, 0), IDCANCEL);
  const Rect window = ui::testing::screenBounds(owner.window);
  EXPECT_NEAR(dialog.left + dialog.width() / 2, window.left + window.width() / 2, 1);
  EXPECT_NEAR(dialog.top + dialog.height() / 2, window.top + window.height() / 2, 1);
  // Both have the phone screen's size: the dialog covers its owner exactly.
  EXPECT_EQ(dialog.left, window.left);
  EXPECT_EQ(dialog.top, window.top);
  EXPECT_EQ(ui::focus(), edit);
}

// A key that reaches a dialog as it appears was typed for the window below (a space meant for a
// post pressed a hint's OK): it is dropped while the guard lasts, and taken once it is over.
TEST_F(DialogTest, AKeyArrivingAsTheDialogAppearsIsNotTakenByIt) {
  FocusedOwner owner;
  ASSERT_NE(owner.window, nullptr);
  SignInState local;
  state = &local;
  for (const int guard : {60 * 60 * 1000, 0}) {
    ui::setKeyGuardMilliseconds(guard);
    std::u16string typed;
    ui::setModalHook([&](const ui::ModalEvent& event) {
      if (event.kind != ui::ModalEvent::Kind::Dialog) return 0;
      const WindowHandle dialog = event.window;
      // As the window system delivers a key: queued, reaching the focused edit once the dialog
      // runs.
      QCoreApplication::postEvent(QApplication::focusWidget(),
                                  new QKeyEvent(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x"));
      ui::postToUiThread([&typed, dialog] {
        typed = ui::text(ui::control(dialog, kUserEdit));
        ui::endDialog(dialog, IDCANCEL);
      });
      return 0;
    });
    EXPECT_EQ(ui::dialogBox(kSignIn, owner.window, signInProcedure, 0), IDCANCEL);
    EXPECT_EQ(typed, guard > 0 ? u"" : u"x") << guard;
  }
  ui::setKeyGuardMilliseconds(250);
}

// The same for a message box: once it has been answered, the keys go to the window below again.
TEST_F(DialogTest, AMessageBoxGivesItsWindowTheKeyboardBack) {
  FocusedOwner owner;
  ASSERT_NE(owner.window, nullptr);
  const WindowHandle edit = owner.edit;
  bool boxSeen = false;
  ui::postToUiThread([&] {
    Rect box;
    boxSeen = ui::testing::openPopupBounds(box);
    ui::testing::dismissMessageBox();
  });
  ui::messageBox(edit, u"Saved.", u"Quorbit", ui::MB_OK | ui::MB_ICONINFORMATION);
  EXPECT_TRUE(boxSeen);
  EXPECT_EQ(ui::focus(), edit);
}

// A box's text may be what a server said: markup in it is shown as written, never rendered.
TEST_F(DialogTest, AMessageBoxShowsItsTextAsPlainText) {
  FocusedOwner owner;
  ASSERT_NE(owner.window, nullptr);
  Qt::TextFormat format = Qt::AutoText;
  ui::postToUiThread([&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      format = box->textFormat();
    }
    ui::testing::dismissMessageBox();
  });
  ui::messageBox(owner.edit, u"The server said: <b>no</b>", u"Quorbit", ui::MB_OK);
  EXPECT_EQ(format, Qt::PlainText);
}

// A worker's box for a window closed meanwhile (the program ending on a signal) waited for an
// answer with no window left, and the program never ended.
TEST_F(DialogTest, AMessageBoxForAWindowThatIsGoneAnswersAtOnceUnshown) {
  const WindowHandle gone = ui::createWindow(u"gone", ui::defaultWindowProc, nullptr);
  ASSERT_NE(gone, nullptr);
  ui::destroyWindow(gone);
  bool boxSeen = false;
  const std::pair<std::uint32_t, int> cases[] = {
      {ui::MB_OK, IDOK}, {ui::MB_YESNO, IDNO}, {ui::MB_YESNOCANCEL, IDCANCEL}};
  for (const auto& [flags, answer] : cases) {
    // Should a box appear after all, it is dismissed, so that a failure cannot hang the test.
    ui::postToUiThread([&] { boxSeen = ui::testing::dismissMessageBox() || boxSeen; });
    EXPECT_EQ(ui::messageBox(gone, u"Load failed.", u"Quorbit", flags), answer) << flags;
  }
  ui::pumpMessages();
  EXPECT_FALSE(boxSeen);
}

// Every check box and button of the bundle's dialogs shows its whole text at the phone's width
// (an options page's check box was cut off in the middle of a word).
TEST_F(DialogTest, TemplateTextsAreNotCutOff) {
  const auto plain = [](WindowHandle, MessageId, WParam, LParam) -> LResult { return 0; };
  for (int templateId = 450; templateId <= 465; ++templateId) {
    std::vector<int> cutOff;
    ui::setModalHook([&](const ui::ModalEvent& event) {
      if (event.kind != ui::ModalEvent::Kind::Dialog) return 0;
      for (int id = 600; id < 700; ++id) {
        const WindowHandle control = ui::control(event.window, id);
        if (control && !ui::testing::showsWholeText(control)) cutOff.push_back(id);
      }
      ui::endDialog(event.window, IDCANCEL);
      return 0;
    });
    ui::dialogBox(templateId, nullptr, plain, 0);
    EXPECT_TRUE(cutOff.empty()) << "template " << templateId << ", control " << cutOff.front();
  }
}

// The links of the About box are reached from the keyboard: Tab goes from one to the next and
// Return or Space follows the one that has the focus (they reacted to taps only).
std::vector<int>* linksFollowed = nullptr;

TEST_F(DialogTest, LinksAreReachedWithTabAndFollowedWithReturn) {
  constexpr int kAbout = 463;
  std::vector<int> followed;
  linksFollowed = &followed;
  const auto procedure = [](WindowHandle dialog, MessageId message, WParam wParam,
                            LParam) -> LResult {
    if (message != WM_COMMAND) return 0;
    if (loWord(wParam) == IDCANCEL) ui::endDialog(dialog, IDCANCEL);
    if (loWord(wParam) >= 600 && hiWord(wParam) == STN_CLICKED) {
      linksFollowed->push_back(loWord(wParam));
    }
    return 1;
  };
  ui::setModalHook([&](const ui::ModalEvent& event) {
    ui::testing::pressKey(event.window, VK_TAB);
    ui::testing::pressKey(event.window, VK_RETURN);
    ui::testing::pressKey(event.window, VK_TAB);
    ui::testing::pressKey(event.window, ' ');
    ui::testing::pressKey(event.window, VK_ESCAPE);
    return 0;
  });
  EXPECT_EQ(ui::dialogBox(kAbout, nullptr, procedure, 0), IDCANCEL);
  EXPECT_EQ(followed, (std::vector<int>{623, 624}));
}

TEST_F(DialogTest, MissingTemplateReturnsWithoutOk) {
  SignInState local;
  state = &local;
  EXPECT_EQ(ui::dialogBox(9999, nullptr, signInProcedure, 0), -1);
}

TEST_F(DialogTest, DialogEndedDuringSetUpNeverRunsItsLoop) {
  int hookCalls = 0;
  ui::setModalHook([&](const ui::ModalEvent&) { return ++hookCalls; });
  const auto failing = [](WindowHandle dialog, MessageId message, WParam, LParam) -> LResult {
    if (message == WM_INITDIALOG) ui::endDialog(dialog, IDCANCEL);
    return 1;
  };
  EXPECT_EQ(ui::dialogBox(kSignIn, nullptr, failing, 0), IDCANCEL);
  EXPECT_EQ(hookCalls, 0);
}

// Every template and menu bar of the bundle must be readable by the layer, or its dialog would
// silently never open.
TEST_F(DialogTest, EveryTemplateAndMenuBarOfTheBundleOpens) {
  const auto closeAtOnce = [](WindowHandle dialog, MessageId message, WParam, LParam) -> LResult {
    return message == WM_INITDIALOG ? 1 : 0;
  };
  ui::setModalHook([](const ui::ModalEvent& event) {
    ui::endDialog(event.window, IDOK);
    return 0;
  });
  for (int id = 450; id <= 465; ++id) {
    EXPECT_EQ(ui::dialogBox(id, nullptr, closeAtOnce, 0), IDOK) << "dialog " << id;
  }
  WindowHandle window = ui::createWindow(u"bars", ui::defaultWindowProc, nullptr);
  for (int id = 401; id <= 416; ++id) {
    EXPECT_NE(ui::createMenuBar(window, id, false), nullptr) << "menu bar " << id;
  }
  EXPECT_TRUE(ui::installAccelerators(window, 400));
  ui::destroyWindow(window);
}

TEST_F(DialogTest, MessageBoxIsAnsweredByTheSeam) {
  ui::ModalEvent seen;
  ui::setModalHook([&](const ui::ModalEvent& event) {
    seen = event;
    return IDYES;
  });
  EXPECT_EQ(
      ui::messageBox(nullptr, u"Follow alice?", u"Quorbit", ui::MB_YESNO | ui::MB_ICONQUESTION),
      IDYES);
  EXPECT_EQ(seen.kind, ui::ModalEvent::Kind::MessageBox);
  EXPECT_EQ(seen.text, u"Follow alice?");
  EXPECT_EQ(seen.caption, u"Quorbit");
  EXPECT_EQ(seen.flags, ui::MB_YESNO | ui::MB_ICONQUESTION);
}

}  // namespace
