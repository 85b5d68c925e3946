// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utils/dialogs/RetweetDialog.h"

#include "Platform/base/Text.h"
#include "Platform/res/Resources.h"
#include "Platform/ui/Controls.h"
#include "Platform/ui/Window.h"
#include "Shared/ui/DialogHelpers.h"
#include "Shared/ui/Layout.h"
#include "Utils/api/EntryArguments.h"
#include "Utils/api/WriteRequests.h"
#include "Utils/dialogs/DialogStrings.h"

RetweetDialog::RetweetDialog(const char16_t* userName, const char16_t* password,
                             const char16_t* text, const char16_t* statusId,
                             http::Timeouts timeouts)
    : SendDialog({.templateId = kTemplateId, .menuBarId = kMenuBarId},
                 {.sendCommand = kRetweetCommand,
                  .userName = userName,
                  .password = password,
                  .timeouts = timeouts}),
      text_(text),
      statusId_(statusId) {}

RetweetDialog::~RetweetDialog() { WaitForWorker(); }

bool RetweetDialog::OnInit() {
  const WindowHandle edit = Control(kTextEdit);
  if (!edit || !menuBar()) return false;
  ui::setText(window(), text::formatted(res::string(dialogs::kRetweetTitle),
                                        {sendSetup().userName ? sendSetup().userName : u""}));
  if (FAILED(SetSoftKeyText(menuBar(), kRetweetCommand, res::string(dialogs::kRetweetKey)))) {
    return false;
  }
  ui::setText(edit, text_ ? text_ : u"");
  // The service retweets the status as it is; an edit would be dropped without a word.
  ui::edit::setReadOnly(edit, true);
  ui::postToUiThread([edit] {
    if (ui::isWindow(edit))
      ui::edit::setSelection(edit, static_cast<int>(ui::text(edit).size()), -1);
  });
  return true;
}

void RetweetDialog::OnOk() {}  // only the retweet key retweets

void RetweetDialog::OnSize(int, int) { FitControl(window(), kTextEdit, 0); }

HRESULT RetweetDialog::SendRequest(HttpTransport& transport) {
  return api::RetweetRequest(transport, api::textArgument(statusId_));
}
