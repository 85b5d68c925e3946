// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utils/dialogs/ShortenLinkDialog.h"

#include "Platform/res/Resources.h"
#include "Platform/ui/Controls.h"
#include "Platform/ui/DeviceContext.h"
#include "Platform/ui/MessageBox.h"
#include "Platform/ui/Screen.h"
#include "Platform/ui/Window.h"
#include "Shared/http/HttpTransport.h"
#include "Shared/ui/DialogHelpers.h"
#include "Shared/ui/Layout.h"
#include "Utils/api/LinkShortener.h"

namespace {

// The worker's result, handed to the user-interface thread (wParam: the result code).
constexpr MessageId kShorteningDone = WM_USER + 1;

}  // namespace

ShortenLinkDialog::ShortenLinkDialog(char16_t* out, std::int32_t size)
    : DialogBase({.templateId = kTemplateId,
                  .menuBarId = kMenuBarId,
                  .overrideBack = true,
                  .titleControls = {kTitleLabel, kHintLabel}}),
      out_(out),
      size_(size) {
  commands().Add({{kLinkEdit, onNotification(EN_CHANGE, [this] { UpdateActionKey(); })},
                  {kActionKey, [this](int) { OnAction(); }}});
}

ShortenLinkDialog::~ShortenLinkDialog() { worker_.Wait(); }

bool ShortenLinkDialog::OnInit() {
  if (!Control(kLinkEdit)) return false;
  UpdateActionKey();
  return true;
}

void ShortenLinkDialog::OnCancel() {
  // Ending while busy would make the caller wait in the destructor's join until the request is
  // over.
  if (!busy_) End(IDCANCEL);
}

void ShortenLinkDialog::OnSize(int, int) {
  StretchAcross(window(), {kTitleLabel, kNoteLabel, kHintLabel, kLinkEdit});
}

bool ShortenLinkDialog::OnMessage(MessageId message, WParam wParam, LParam, LResult&) {
  if (message == kShorteningDone) {
    OnShorteningDone(static_cast<HRESULT>(wParam));
    return true;
  }
  return false;
}

// Only the note is grey.
bool ShortenLinkDialog::StaticTextColour(int controlId, Colour& colour) const {
  if (controlId != kNoteLabel) return false;
  colour = ui::systemColour(ui::COLOR_GRAYTEXT);
  return true;
}

// The key shortens a link that is there, or pastes one that the clipboard holds.
void ShortenLinkDialog::UpdateActionKey() {
  const bool hasText = !ControlText(kLinkEdit).empty();
  SetSoftKeyText(menuBar(), kActionKey, res::string(hasText ? kShortenText : kPasteText));
  EnableSoftKey(kActionKey, !busy_ && (hasText || !ui::clipboardText().empty()));
}

void ShortenLinkDialog::OnAction() {
  if (busy_) return;
  if (!ControlText(kLinkEdit).empty()) {
    // The text decides, not the key's label: with text it shortens, without it pastes.
    StartShortening();
    return;
  }
  const std::u16string pasted = ui::clipboardText();
  if (!pasted.empty()) ui::setText(Control(kLinkEdit), pasted);
}

void ShortenLinkDialog::StartShortening() {
  busy_ = true;
  EnableSoftKey(kActionKey, false);
  ui::edit::setReadOnly(Control(kLinkEdit), true);
  cursor_.emplace();
  const std::u16string link = ControlText(kLinkEdit);
  const WindowHandle dialog = window();
  const bool started = worker_.Start([this, link, dialog] {
    HttpTransport transport;  // the shortener takes no credentials
    const HRESULT result = api::ShortenLink(transport, std::u16string_view(link), out_, size_);
    transport.shutdown();
    ui::postMessage(dialog, kShorteningDone, static_cast<WParam>(result), 0);
  });
  if (!started) OnShorteningDone(E_FAIL);
}

void ShortenLinkDialog::OnShorteningDone(HRESULT result) {
  cursor_.reset();
  busy_ = false;
  if (SUCCEEDED(result)) {
    End(IDOK);
    return;
  }
  ui::edit::setReadOnly(Control(kLinkEdit), false);
  UpdateActionKey();
  ui::messageBox(window(), res::string(kFailureText), res::string(kCaptionText),
                 ui::MB_OK | ui::MB_ICONWARNING);
}

HRESULT ShortenLinkPrompt(WindowHandle owner, char16_t* out, std::int32_t size) {
  if (!out || size < 1) return E_INVALIDARG;
  ShortenLinkDialog dialog(out, size);
  return dialog.Run(owner) == IDOK ? S_OK : E_FAIL;
}
