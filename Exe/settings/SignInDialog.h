// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sign-in dialog: the user types a screen name, a password and the server's address (offered
// as the one in force). OK is offered only while all three are filled in; an e-mail address in
// place of the screen name, or a server address that is not an http or https address, is refused
// with a hint. Nothing is sent to the service here: the first timeline load proves the address and
// the credentials, and the dialog opens again with a note that says which of them was wrong.
#include <cstdint>
#include <string>
#include <string_view>

#include "Platform/base/WindowHandle.h"
#include "Platform/res/Resources.h"
#include "Shared/settings/Settings.h"
#include "Shared/ui/DialogBase.h"

class SignInDialog : public DialogBase {
 public:
  static constexpr int kTemplateId = 452;
  static constexpr int kMenuBarId = 403;
  static constexpr int kUserNameLabel = 620;
  static constexpr int kPasswordLabel = 621;
  static constexpr int kNoteLabel = 622;
  static constexpr int kServerLabel = 623;
  static constexpr int kUserNameEdit = 651;
  static constexpr int kPasswordEdit = 652;
  static constexpr int kServerEdit = 653;
  static constexpr int kMaxChars = 50;
  static constexpr int kMaxServerChars = 1024;
  static constexpr int kServerHint = 1246;
  static constexpr int kScreenNameHint = 304;
  static constexpr int kRefusedNote = 265;

  // The settings give the title font and the message-box caption; the texts are shown at first,
  // an empty server as the address in force.
  SignInDialog(const Settings& settings, std::u16string_view userName = {},
               std::u16string_view password = {}, std::u16string_view server = {});
  ~SignInDialog() override;

  // IDOK with userName() and password() set, or IDCANCEL.
  std::intptr_t Run(WindowHandle owner);
  const std::u16string& userName() const { return userName_; }
  const std::u16string& password() const { return password_; }
  // The address as typed, ending in "/".
  const std::u16string& server() const { return server_; }
  // The service refused the credentials shown: the note says so in place of its hint.
  void ShowRefusal() { note_ = res::string(kRefusedNote); }
  // The sign-in load found no service at the address shown: the note says what it met instead.
  void ShowNote(std::u16string note) { note_ = std::move(note); }

 private:
  bool OnInit() override;
  void OnOk() override;
  void OnSize(int width, int height) override;
  bool StaticTextColour(int controlId, Colour& colour) const override;
  void UpdateOkKey();
  std::u16string EditText(int id) const;

  const Settings& settings_;
  std::u16string userName_;
  std::u16string password_;
  std::u16string server_;
  std::u16string note_;  // in place of the hint; empty: the hint
};
