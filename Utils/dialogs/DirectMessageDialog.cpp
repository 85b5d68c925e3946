#include "Utils/dialogs/DirectMessageDialog.h"

#include "Platform/base/Text.h"
#include "Platform/res/Resources.h"
#include "Platform/ui/Controls.h"
#include "Platform/ui/DeviceContext.h"
#include "Platform/ui/MessageBox.h"
#include "Platform/ui/Screen.h"
#include "Platform/ui/Window.h"
#include "Shared/http/HttpTransport.h"
#include "Shared/ui/Layout.h"
#include "Utils/api/EntryArguments.h"
#include "Utils/api/WriteRequests.h"
#include "Utils/dialogs/AlignToControl.h"
#include "Utils/dialogs/DialogStrings.h"

DirectMessageDialog::DirectMessageDialog(const char16_t* userName, const char16_t* password,
                                         const char16_t* recipient, http::Timeouts timeouts)
    : DialogBase({.templateId = kTemplateId,
                  .menuBarId = kMenuBarId,
                  .overrideBack = true,
                  .titleControls = {kRecipientLabel, kCounterLabel}}),
      userName_(userName),
      password_(password),
      recipient_(recipient),
      timeouts_(timeouts) {
  commands().Add({{kTextEdit, onNotification(EN_CHANGE, [this] { UpdateCounter(); })},
                  {kSendCommand, [this](int) { Send(); }}});
}

DirectMessageDialog::~DirectMessageDialog() { worker_.Wait(); }

bool DirectMessageDialog::OnInit() {
  const WindowHandle edit = Control(kTextEdit);
  if (!edit || !Control(kRecipientLabel)) return false;
  ui::setText(Control(kRecipientLabel), text::formatted(res::string(dialogs::kMessageLabel),
                                                        {recipient_ ? recipient_ : u""}));
  EnableSoftKey(kSendCommand, false);
  ui::edit::setLimit(edit, kMaxChars);
  ui::setFocus(edit);
  return true;
}

bool DirectMessageDialog::UpdateCounter() {
  const int length = static_cast<int>(ui::text(Control(kTextEdit)).size());
  ui::setText(Control(kCounterLabel), text::formatted(u"%d", {kMaxChars - length}));
  ui::setAccessibleName(
      Control(kCounterLabel),
      text::formatted(res::string(dialogs::kCharactersLeft), {kMaxChars - length}));
  const bool canSend = !busy() && length > 0;
  EnableSoftKey(kSendCommand, canSend);
  return canSend;
}

void DirectMessageDialog::SetBusy(bool busy) {
  busy_.store(busy);
  UpdateCounter();
  EnableSoftKey(IDCANCEL, !busy);
  ui::edit::setReadOnly(Control(kTextEdit), busy);
}

void DirectMessageDialog::OnOk() {}  // only the send key sends

void DirectMessageDialog::OnCancel() {
  if (!busy()) End(IDCANCEL);
}

void DirectMessageDialog::OnSize(int, int) {
  const WindowHandle dialog = window();
  StretchAcross(dialog, {kTextEdit});
  StretchToBottom(dialog, kTextEdit);
  dialogs::AlignToControl(dialog, dialogs::AlignEdge::Left, kTextEdit, {kRecipientLabel});
  dialogs::AlignToControl(dialog, dialogs::AlignEdge::Right, kTextEdit, {kCounterLabel});
}

bool DirectMessageDialog::OnMessage(MessageId message, WParam, LParam, LResult&) {
  if (message == WM_SETFOCUS) {
    ui::setFocus(Control(kTextEdit));
    return true;
  }
  return false;
}

bool DirectMessageDialog::StaticTextColour(int controlId, Colour& colour) const {
  if (controlId == kRecipientLabel) {
    colour = ui::systemColour(ui::COLOR_HIGHLIGHT);  // the active caption's colour
  } else if (controlId == kCounterLabel) {
    colour = ui::systemColour(ui::COLOR_GRAYTEXT);
  } else {
    return false;
  }
  return true;
}

void DirectMessageDialog::Send() {
  if (busy() || !UpdateCounter()) return;
  if (busy_.exchange(true)) return;  // two quick presses start one send
  SetBusy(true);
  if (!worker_.Start([this] { RunSend(); })) {
    SetBusy(false);
    ui::messageBox(window(), res::string(dialogs::kFailure), res::string(dialogs::kCaption),
                   ui::MB_OK | ui::MB_ICONWARNING);
  }
}

void DirectMessageDialog::RunSend() {
  const std::u16string text = ControlText(kTextEdit, kMaxChars);
  HRESULT result = E_FAIL;
  if (!text.empty()) {
    HttpTransport transport(timeouts_);
    result = transport.setCredentials(api::textArgument(userName_), api::textArgument(password_));
    if (SUCCEEDED(result)) {
      result = api::SendDirectMessage(transport, api::textArgument(recipient_), text);
    }
    transport.shutdown();
  }
  const std::u16string caption = res::string(dialogs::kCaption);
  if (FAILED(result)) {
    SetBusy(false);
    const int message = result == E_ACCESSDENIED ? dialogs::kSignInRefused : dialogs::kFailure;
    ui::messageBox(window(), res::string(message), caption, ui::MB_OK | ui::MB_ICONWARNING);
    return;
  }
  ui::messageBox(window(), res::string(dialogs::kMessageSent), caption,
                 ui::MB_OK | ui::MB_ICONINFORMATION);
  End(IDOK);
}
