// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utils/dialogs/DirectMessageDialog.h"

#include "Platform/base/Text.h"
#include "Platform/res/Resources.h"
#include "Platform/ui/Controls.h"
#include "Platform/ui/DeviceContext.h"
#include "Platform/ui/Screen.h"
#include "Platform/ui/Window.h"
#include "Shared/settings/TextLimit.h"
#include "Shared/ui/Layout.h"
#include "Utils/api/EntryArguments.h"
#include "Utils/api/WriteRequests.h"
#include "Utils/dialogs/AlignToControl.h"
#include "Utils/dialogs/DialogStrings.h"

DirectMessageDialog::DirectMessageDialog(const char16_t* userName, const char16_t* password,
                                         const char16_t* recipient, http::Timeouts timeouts)
    : SendDialog({.templateId = kTemplateId,
                  .menuBarId = kMenuBarId,
                  .overrideBack = true,
                  .titleControls = {kRecipientLabel, kCounterLabel}},
                 {.sendCommand = kSendCommand,
                  .userName = userName,
                  .password = password,
                  .timeouts = timeouts,
                  .sentMessage = dialogs::kMessageSent}),
      recipient_(recipient),
      textLimit_(ReadTextLimit(api::textArgument(userName).value_or(u""))) {
  KeepDrafts(
      {dialogs::DraftKind::Message, recipient ? recipient : u""},
      [this] { return dialogs::Draft{ControlText(kTextEdit)}; }, u"");
  commands().Add({kTextEdit, onNotification(EN_CHANGE, [this] {
                    UpdateCounter();
                    DraftChanged();
                  })});
}

DirectMessageDialog::~DirectMessageDialog() { WaitForWorker(); }

bool DirectMessageDialog::OnInit() {
  const WindowHandle edit = Control(kTextEdit);
  if (!edit || !Control(kRecipientLabel)) return false;
  ui::setText(Control(kRecipientLabel), text::formatted(res::string(dialogs::kMessageLabel),
                                                        {recipient_ ? recipient_ : u""}));
  EnableSoftKey(kSendCommand, false);
  if (textLimit_ == kNoTextLimit) ui::show(Control(kCounterLabel), false);
  ui::edit::setLimit(edit, textLimit_);
  ShowDraft(edit);
  ui::setFocus(edit);
  return true;
}

void DirectMessageDialog::ShowDraft(WindowHandle edit) {
  const std::optional<dialogs::Draft> draft = SavedDraft();
  if (!draft) return;
  ui::setText(edit, draft->text);
  const int length = static_cast<int>(draft->text.size());
  ui::edit::setSelection(edit, length, length);
}

void DirectMessageDialog::UpdateCounter() {
  ShowCharactersLeft(kTextEdit, kCounterLabel, textLimit_);
}

bool DirectMessageDialog::HasSomethingToSend() const { return !ControlText(kTextEdit).empty(); }

void DirectMessageDialog::OnBusyChanged(bool busy) {
  UpdateCounter();
  ui::edit::setReadOnly(Control(kTextEdit), busy);
}

void DirectMessageDialog::OnOk() {}  // only the send key sends

void DirectMessageDialog::OnSize(int, int) {
  const WindowHandle dialog = window();
  StretchAcross(dialog, {kTextEdit});
  // The edit gets its size first, since both labels are then aligned to its edges.
  StretchToBottom(dialog, kTextEdit);
  dialogs::AlignToControl(dialog, dialogs::AlignEdge::Left, kTextEdit, {kRecipientLabel});
  dialogs::AlignToControl(dialog, dialogs::AlignEdge::Right, kTextEdit, {kCounterLabel});
}

bool DirectMessageDialog::OnMessage(MessageId message, WParam wParam, LParam lParam,
                                    LResult& result) {
  if (message == WM_SETFOCUS) {
    ui::setFocus(Control(kTextEdit));
    return true;
  }
  return SendDialog::OnMessage(message, wParam, lParam, result);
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

HRESULT DirectMessageDialog::SendRequest(HttpTransport& transport) {
  const std::u16string text = ControlText(kTextEdit, textLimit_);
  if (text.empty()) return E_FAIL;
  return api::SendDirectMessage(transport, api::textArgument(recipient_), text,
                                static_cast<std::size_t>(textLimit_));
}

std::optional<outbox::QueuedPost> DirectMessageDialog::PostToQueue() const {
  outbox::QueuedPost post;
  post.kind = outbox::PostKind::Message;
  post.recipient = recipient_ ? recipient_ : u"";
  post.text = ControlText(kTextEdit, textLimit_);
  return post;
}
