#pragma once
// The direct-message dialog: the user writes at most 140 characters to one recipient and sends
// them. The send runs on the dialog's worker thread; while it runs the dialog is busy: the send
// and cancel keys are grey, the text is read-only, and the dialog stays open until the request
// has ended. A failure shows its message and keeps the text; a success says so and closes.
#include <atomic>
#include <string>

#include "Platform/http/Timeouts.h"
#include "Shared/ui/DialogBase.h"
#include "Utils/dialogs/DialogWorker.h"

class DirectMessageDialog : public DialogBase {
 public:
  static constexpr int kTemplateId = 461;
  static constexpr int kMenuBarId = 410;
  static constexpr int kRecipientLabel = 620;
  static constexpr int kCounterLabel = 621;
  static constexpr int kTextEdit = 650;
  static constexpr int kSendCommand = 1000;
  static constexpr int kMaxChars = 140;

  // The three texts are borrowed for the dialog's life.
  DirectMessageDialog(const char16_t* userName, const char16_t* password, const char16_t* recipient,
                      http::Timeouts timeouts = {});
  ~DirectMessageDialog() override;

  // IDOK once the message was sent, IDCANCEL when cancelled or when set-up failed.
  using DialogBase::Run;
  bool busy() const { return busy_.load(); }

 private:
  bool OnInit() override;
  void OnOk() override;
  void OnCancel() override;
  void OnSize(int width, int height) override;
  bool OnMessage(MessageId message, WParam wParam, LParam lParam, LResult& result) override;
  bool StaticTextColour(int controlId, Colour& colour) const override;

  bool UpdateCounter();
  void SetBusy(bool busy);
  void Send();
  void RunSend();

  const char16_t* userName_;
  const char16_t* password_;
  const char16_t* recipient_;
  const http::Timeouts timeouts_;
  std::atomic<bool> busy_{false};
  dialogs::DialogWorker worker_;  // last: a run still going ends before the fields above go
};
