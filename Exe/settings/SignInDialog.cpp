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
#include "Shared/service/ServiceEndpoints.h"
#include "Shared/ui/DialogHelpers.h"
#include "Shared/ui/Layout.h"

namespace {

// A shorter text passes unchanged, and one of 60 characters is cut to its first 50. chars must not
// be negative, as the cast would turn it into a huge length.
std::u16string limited(std::u16string_view text, int chars) {
  return std::u16string(text.substr(0, static_cast<std::size_t>(chars)));
}

// Overwrites a password before its memory is given back.
void wipe(std::u16string& secret) {
  // The characters are overwritten before clear, which only sets the length to zero and would
  // leave them in the buffer.
  std::fill(secret.begin(), secret.end(), u'\0');
  secret.clear();
}

// An absolute http or https address with a host; the final "/" is added.
std::u16string serverAddress(std::u16string_view typed) {
  const std::size_t first = typed.find_first_not_of(u" \t");
  if (first == std::u16string_view::npos) return {};
  std::u16string address(typed.substr(first, typed.find_last_not_of(u" \t") - first + 1));
  const std::size_t host = address.starts_with(u"https://") ? 8
                           : address.starts_with(u"http://") ? 7
                                                             : 0;
  if (host == 0 || host >= address.size() || address[host] == u'/') return {};
  for (char16_t c : address) {
    if (c <= u' ' || c == 0x7F) return {};
  }
  if (address.back() != u'/') address.push_back(u'/');
  return address;
}

}  // namespace

SignInDialog::SignInDialog(const Settings& settings, std::u16string_view userName,
                           std::u16string_view password, std::u16string_view server)
    : DialogBase({.templateId = kTemplateId,
                  .menuBarId = kMenuBarId,
                  .overrideBack = true,
                  .titleControls = {kUserNameLabel, kPasswordLabel, kServerLabel}}),
      settings_(settings),
      userName_(limited(userName, kMaxChars)),
      password_(limited(password, kMaxChars)),
      server_(limited(server.empty() ? currentEndpoints()->readApi : server, kMaxServerChars)) {
  const auto update = onNotification(EN_CHANGE, [this] { UpdateOkKey(); });
  commands().Add({{kUserNameEdit, update}, {kPasswordEdit, update}, {kServerEdit, update}});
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
  StretchAcross(window(), {kUserNameLabel, kPasswordLabel, kServerLabel, kNoteLabel, kUserNameEdit,
                           kPasswordEdit, kServerEdit});
}

bool SignInDialog::OnInit() {
  EnableSoftKey(IDOK, false);
  const WindowHandle user = Control(kUserNameEdit);
  const WindowHandle password = Control(kPasswordEdit);
  const WindowHandle server = Control(kServerEdit);
  if (!user || !password || !server) return false;
  // The password is never shown in the clear; a template without a masked edit is refused.
  if ((ui::windowStyle(password) & ui::kStylePassword) == 0) return false;
  ui::edit::setLimit(user, kMaxChars);
  ui::edit::setLimit(password, kMaxChars);
  ui::setText(user, userName_);
  ui::setText(password, password_);
  ui::edit::setLimit(server, kMaxServerChars);
  ui::setText(server, server_);
  if (!note_.empty()) ui::setText(Control(kNoteLabel), note_);
  UpdateOkKey();
  return true;
}

std::u16string SignInDialog::EditText(int id) const { return ControlText(id, kMaxChars); }

void SignInDialog::UpdateOkKey() {
  const bool ready = !EditText(kUserNameEdit).empty() && !EditText(kPasswordEdit).empty() &&
                     !ControlText(kServerEdit, kMaxServerChars).empty();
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
  std::u16string server = serverAddress(ControlText(kServerEdit, kMaxServerChars));
  if (server.empty()) {
    wipe(password);
    ui::messageBox(window(), res::string(kServerHint), settings_.Caption,
                   ui::MB_OK | ui::MB_ICONINFORMATION);
    ui::setFocus(Control(kServerEdit));
    return;
  }
  server_ = std::move(server);
  userName_ = std::move(user);
  wipe(password_);
  password_ = std::move(password);
  End(IDOK);
}
