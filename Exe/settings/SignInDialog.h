// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sign-in dialog: the user types a screen name and a password. OK is offered only while both
// are filled in; an e-mail address in place of the screen name is refused with a hint. Nothing is
// sent to the service here: the first timeline load proves the credentials.
#include <cstdint>
#include <string>
#include <string_view>

#include "Platform/base/WindowHandle.h"
#include "Shared/settings/Settings.h"
#include "Shared/ui/DialogBase.h"

class SignInDialog : public DialogBase {
 public:
  static constexpr int kTemplateId = 452;
  static constexpr int kMenuBarId = 403;
  static constexpr int kUserNameLabel = 620;
  static constexpr int kPasswordLabel = 621;
  static constexpr int kNoteLabel = 622;
  static constexpr int kUserNameEdit = 651;
  static constexpr int kPasswordEdit = 652;
  static constexpr int kMaxChars = 50;
  static constexpr int kScreenNameHint = 304;
  static constexpr int kRefusedNote = 265;

  // The settings give the title font and the message-box caption; the texts are shown at first.
  SignInDialog(const Settings& settings, std::u16string_view userName = {},
               std::u16string_view password = {});
  ~SignInDialog() override;

  // IDOK with userName() and password() set, or IDCANCEL.
  std::intptr_t Run(WindowHandle owner);
  const std::u16string& userName() const { return userName_; }
  const std::u16string& password() const { return password_; }
  // The service refused the credentials shown: the note says so in place of its hint.
  void ShowRefusal() { refused_ = true; }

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
  bool refused_ = false;
};
