#include "Utils/dialogs/RetweetDialog.h"

#include "Platform/base/Text.h"
#include "Platform/res/Resources.h"
#include "Platform/ui/Controls.h"
#include "Platform/ui/MessageBox.h"
#include "Platform/ui/Window.h"
#include "Shared/http/HttpTransport.h"
#include "Shared/ui/DialogHelpers.h"
#include "Shared/ui/Layout.h"
#include "Utils/api/EntryArguments.h"
#include "Utils/api/WriteRequests.h"
#include "Utils/dialogs/DialogStrings.h"

RetweetDialog::RetweetDialog(const char16_t* userName, const char16_t* password,
                             const char16_t* text, const char16_t* statusId,
                             http::Timeouts timeouts)
    : DialogBase({.templateId = kTemplateId, .menuBarId = kMenuBarId}),
      userName_(userName),
      password_(password),
      text_(text),
      statusId_(statusId),
      timeouts_(timeouts) {
  commands().Add({kRetweetCommand, [this](int) { Retweet(); }});
}

RetweetDialog::~RetweetDialog() { worker_.Wait(); }

bool RetweetDialog::OnInit() {
  const WindowHandle edit = Control(kTextEdit);
  if (!edit || !menuBar()) return false;
  ui::setText(window(),
              text::formatted(res::string(dialogs::kRetweetTitle), {userName_ ? userName_ : u""}));
  if (FAILED(SetSoftKeyText(menuBar(), kRetweetCommand, res::string(dialogs::kRetweetKey)))) {
    return false;
  }
  ui::setText(edit, text_ ? text_ : u"");
  ui::postToUiThread([edit] {
    if (ui::isWindow(edit))
      ui::edit::setSelection(edit, static_cast<int>(ui::text(edit).size()), -1);
  });
  return true;
}

void RetweetDialog::OnOk() {}  // only the retweet key retweets

void RetweetDialog::OnCancel() {
  if (!busy()) End(IDCANCEL);
}

void RetweetDialog::OnSize(int, int) { FitControl(window(), kTextEdit, 0); }

void RetweetDialog::SetBusy(bool busy) {
  busy_.store(busy);
  EnableSoftKey(kRetweetCommand, !busy);
  EnableSoftKey(IDCANCEL, !busy);
}

void RetweetDialog::Retweet() {
  if (busy_.exchange(true)) return;  // a second press while the first runs is ignored
  SetBusy(true);
  if (!worker_.Start([this] { RunRetweet(); })) {
    SetBusy(false);
    ui::messageBox(window(), res::string(dialogs::kFailure), res::string(dialogs::kCaption),
                   ui::MB_OK | ui::MB_ICONWARNING);
  }
}

void RetweetDialog::RunRetweet() {
  HttpTransport transport(timeouts_);
  HRESULT result =
      transport.setCredentials(api::textArgument(userName_), api::textArgument(password_));
  if (SUCCEEDED(result)) result = api::RetweetRequest(transport, api::textArgument(statusId_));
  transport.shutdown();
  if (SUCCEEDED(result)) {
    End(IDOK);
    return;
  }
  SetBusy(false);
  const int message = result == E_ACCESSDENIED ? dialogs::kSignInRefused : dialogs::kFailure;
  ui::messageBox(window(), res::string(message), res::string(dialogs::kCaption),
                 ui::MB_OK | ui::MB_ICONWARNING);
}
