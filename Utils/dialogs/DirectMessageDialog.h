// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The direct-message dialog: the user writes to one recipient, at most the account's text limit
// (Shared/settings/TextLimit.h; none: the counter is hidden), and sends it. While the send runs
// the dialog is busy: the send and cancel keys are grey, the text is read-only, and the dialog
// stays open until the request has ended. A failure shows its message and keeps the text; a
// success says so and closes. What is written is kept as the draft of the message to that
// recipient (see DraftKeeper) and offered again when a message to them is next written.
#include <string>

#include "Platform/http/Timeouts.h"
#include "Utils/dialogs/SendDialog.h"

class DirectMessageDialog : public SendDialog {
 public:
  static constexpr int kTemplateId = 461;
  static constexpr int kMenuBarId = 410;
  static constexpr int kRecipientLabel = 620;
  static constexpr int kCounterLabel = 621;
  static constexpr int kTextEdit = 650;
  static constexpr int kSendCommand = 1000;

  // The three texts are borrowed for the dialog's life.
  DirectMessageDialog(const char16_t* userName, const char16_t* password, const char16_t* recipient,
                      http::Timeouts timeouts = {});
  ~DirectMessageDialog() override;

  // IDOK once the message was sent, kQueued when it went to the outbox, IDCANCEL when cancelled or when set-up failed.
  using DialogBase::Run;

 private:
  bool OnInit() override;
  void OnOk() override;
  void OnSize(int width, int height) override;
  bool OnMessage(MessageId message, WParam wParam, LParam lParam, LResult& result) override;
  bool StaticTextColour(int controlId, Colour& colour) const override;

  // SendDialog.
  HRESULT SendRequest(HttpTransport& transport) override;
  bool HasSomethingToSend() const override;
  void OnBusyChanged(bool busy) override;
  std::optional<outbox::QueuedPost> PostToQueue() const override;

  void UpdateCounter();
  void ShowDraft(WindowHandle edit);

  const char16_t* recipient_;
  const int textLimit_;
};
