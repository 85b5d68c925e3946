// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Passing a status on by SMS or e-mail: the device's messaging accounts in a list; choosing one
// (Return or a tap on its row, or OK with it selected) opens that account's compose form filled
// with the status, where the user adds the recipients and sends. The dialog closes once a form
// was opened; a form that cannot be opened is reported and the dialog stays open.
#include <cstdint>
#include <string>
#include <string_view>

#include "Exe/views/ShareAccountList.h"
#include "Platform/base/Result.h"
#include "Platform/base/WindowHandle.h"
#include "Shared/ui/DialogBase.h"

class StatusItem;

class ShareDialog : public DialogBase {
 public:
  static constexpr int kTemplateId = 455;
  static constexpr int kMenuBarId = 402;
  static constexpr int kTitleString = 255;
  static constexpr int kNoComposer = 1041;

  // status is borrowed for the dialog's run; caption titles its messages.
  ShareDialog(const StatusItem& status, std::u16string_view caption);

  // S_OK when the dialog ended with OK (a form was opened), E_FAIL otherwise.
  HRESULT Run(WindowHandle owner);

 private:
  bool OnInit() override;
  void OnOk() override;
  LResult RouteToControls(WindowHandle window, MessageId message, WParam wParam, LParam lParam,
                          bool& handled) override;
  void Composed(HRESULT result);

  std::u16string caption_;
  ShareAccountList list_;
};
