#include "Exe/settings/SignInDialog.h"

#include <algorithm>

#include "Platform/res/Resources.h"
#include "Platform/ui/Controls.h"
#include "Platform/ui/DeviceContext.h"
#include "Platform/ui/Menu.h"
#include "Platform/ui/MessageBox.h"
#include "Platform/ui/Screen.h"
#include "Platform/ui/Window.h"
#include "Shared/ui/DialogHelpers.h"
#include "Shared/ui/Layout.h"

namespace {

std::u16string limited(std::u16string_view text, int chars) {
  return std::u16string(text.substr(0, static_cast<std::size_t>(chars)));
}

// Overwrites a password before its memory is given back.
void wipe(std::u16string& secret) {
  std::fill(secret.begin(), secret.end(), u'\0');
  secret.clear();
}

}  // namespace

SignInDialog::SignInDialog(const Settings& settings, std::u16string_view userName,
                           std::u16string_view password)
    : settings_(settings),
      userName_(limited(userName, kMaxChars)),
      password_(limited(password, kMaxChars)) {}

SignInDialog::~SignInDialog() { wipe(password_); }

std::intptr_t SignInDialog::Run(WindowHandle owner) { return RunDialog(kTemplateId, owner); }

LResult SignInDialog::HandleMessage(WindowHandle window, MessageId message, WParam wParam,
                                    LParam lParam, bool& handled) {
  switch (message) {
    case WM_INITDIALOG:
      handled = true;
      if (!OnInitDialog()) ui::endDialog(window, IDCANCEL);
      return 1;
    case WM_COMMAND:
      handled = true;
      OnCommand(wParam);
      return 0;
    case WM_CTLCOLORSTATIC:
      // Only the note is grey; the other labels keep the dialog's colours.
      if (reinterpret_cast<WindowHandle>(lParam) != ui::control(window, kNoteLabel)) return 0;
      handled = true;
      reinterpret_cast<ui::DeviceContext*>(wParam)->setTextColour(
          ui::systemColour(ui::COLOR_GRAYTEXT));
      return 0;
    case WM_SIZE:
      handled = true;
      StretchAcross(window,
                    {kUserNameLabel, kPasswordLabel, kNoteLabel, kUserNameEdit, kPasswordEdit});
      return 0;
    case WM_HOTKEY:
      if (hiWord(static_cast<WParam>(lParam)) != VK_TBACK) return 0;
      handled = true;
      ui::sendBackToFocusWindow(message, wParam, lParam);
      return 0;
    case WM_DESTROY:
      if (menuBar_) ui::destroyWindow(menuBar_);
      menuBar_ = nullptr;
      return 0;
    default:
      return 0;
  }
}

bool SignInDialog::OnInitDialog() {
  const WindowHandle dialog = window();
  InitDialogForDevice(dialog);
  if (FAILED(CreateMenuBar(dialog, kMenuBarId, &menuBar_, true))) return false;
  ui::enableSoftKey(menuBar_, IDOK, false);
  SetFontOn(dialog, settings_.TitleFont, {kUserNameLabel, kPasswordLabel});

  const WindowHandle user = ui::control(dialog, kUserNameEdit);
  const WindowHandle password = ui::control(dialog, kPasswordEdit);
  if (!user || !password) return false;
  // The password is never shown in the clear; a template without a masked edit is refused.
  if ((ui::windowStyle(password) & ui::kStylePassword) == 0) return false;
  ui::edit::setLimit(user, kMaxChars);
  ui::edit::setLimit(password, kMaxChars);
  ui::setText(user, userName_);
  ui::setText(password, password_);
  UpdateOkKey();
  return true;
}

void SignInDialog::OnCommand(WParam wParam) {
  const int id = loWord(wParam);
  const int code = hiWord(wParam);
  if ((id == kUserNameEdit || id == kPasswordEdit) && code == EN_CHANGE) {
    UpdateOkKey();
  } else if (id == IDOK) {
    OnOk();
  } else if (id == IDCANCEL) {
    ui::endDialog(window(), IDCANCEL);
  }
}

std::u16string SignInDialog::EditText(int id) const {
  return limited(ui::text(ui::control(window(), id)), kMaxChars);
}

void SignInDialog::UpdateOkKey() {
  const bool ready = !EditText(kUserNameEdit).empty() && !EditText(kPasswordEdit).empty();
  ui::enableSoftKey(menuBar_, IDOK, ready);
}

void SignInDialog::OnOk() {
  std::u16string user = EditText(kUserNameEdit);
  std::u16string password = EditText(kPasswordEdit);
  if (user.empty() || password.empty()) {
    wipe(password);
    return;
  }
  // The service signs in with the screen name; an e-mail address would only be refused later.
  if (user.find(u'@') != std::u16string::npos) {
    wipe(password);
    ui::messageBox(window(), res::string(kScreenNameHint), settings_.Caption,
                   ui::MB_OK | ui::MB_ICONINFORMATION);
    const WindowHandle userEdit = ui::control(window(), kUserNameEdit);
    ui::setText(userEdit, u"");
    UpdateOkKey();
    ui::setFocus(userEdit);
    return;
  }
  userName_ = std::move(user);
  wipe(password_);
  password_ = std::move(password);
  ui::endDialog(window(), IDOK);
}
