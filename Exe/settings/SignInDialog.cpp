// SPDX-License-Identifier: GPL-3.0-or-later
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
    : DialogBase({.templateId = kTemplateId,
                  .menuBarId = kMenuBarId,
                  .overrideBack = true,
                  .titleControls = {kUserNameLabel, kPasswordLabel}}),
      settings_(settings),
      userName_(limited(userName, kMaxChars)),
      password_(limited(password, kMaxChars)) {
  const auto update = onNotification(EN_CHANGE, [this] { UpdateOkKey(); });
  commands().Add({{kUserNameEdit, update}, {kPasswordEdit, update}});
}

SignInDialog::~SignInDialog() { wipe(password_); }

std::intptr_t SignInDialog::Run(WindowHandle owner) { return DialogBase::Run(owner); }

// Only the note is grey; the other labels keep the dialog's colours.
bool SignInDialog::StaticTextColour(int controlId, Colour& colour) const {
  if (controlId != kNoteLabel) return false;
  colour = ui::systemColour(ui::COLOR_GRAYTEXT);
  return true;
}

void SignInDialog::OnSize(int, int) {
  StretchAcross(window(),
                {kUserNameLabel, kPasswordLabel, kNoteLabel, kUserNameEdit, kPasswordEdit});
}

bool SignInDialog::OnInit() {
  EnableSoftKey(IDOK, false);
  const WindowHandle user = Control(kUserNameEdit);
  const WindowHandle password = Control(kPasswordEdit);
  if (!user || !password) return false;
  // The password is never shown in the clear; a template without a masked edit is refused.
  if ((ui::windowStyle(password) & ui::kStylePassword) == 0) return false;
  ui::edit::setLimit(user, kMaxChars);
  ui::edit::setLimit(password, kMaxChars);
  ui::setText(user, userName_);
  ui::setText(password, password_);
  if (refused_) ui::setText(Control(kNoteLabel), res::string(kRefusedNote));
  UpdateOkKey();
  return true;
}

std::u16string SignInDialog::EditText(int id) const { return ControlText(id, kMaxChars); }

void SignInDialog::UpdateOkKey() {
  const bool ready = !EditText(kUserNameEdit).empty() && !EditText(kPasswordEdit).empty();
  EnableSoftKey(IDOK, ready);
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
    const WindowHandle userEdit = Control(kUserNameEdit);
    ui::setText(userEdit, u"");
    UpdateOkKey();
    ui::setFocus(userEdit);
    return;
  }
  userName_ = std::move(user);
  wipe(password_);
  password_ = std::move(password);
  End(IDOK);
}
