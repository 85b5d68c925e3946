#pragma once
// The retweet confirmation: shows a status's text and, when the user confirms, asks the service
// to retweet it. Only the status id is sent; editing the shown text changes nothing. The request
// runs on the dialog's worker thread; while it runs both keys are grey and the dialog stays open.
#include <atomic>

#include "Platform/http/Timeouts.h"
#include "Shared/ui/DialogBase.h"
#include "Utils/dialogs/DialogWorker.h"

class RetweetDialog : public DialogBase {
 public:
  static constexpr int kTemplateId = 464;
  static constexpr int kMenuBarId = 416;
  static constexpr int kTextEdit = 650;
  static constexpr int kRetweetCommand = 502;

  // The texts are borrowed for the dialog's life; text and statusId may be null.
  RetweetDialog(const char16_t* userName, const char16_t* password, const char16_t* text,
                const char16_t* statusId, http::Timeouts timeouts = {});
  ~RetweetDialog() override;

  // IDOK once the service retweeted the status, IDCANCEL when cancelled or set-up failed.
  using DialogBase::Run;
  bool busy() const { return busy_.load(); }

 private:
  bool OnInit() override;
  void OnOk() override;
  void OnCancel() override;
  void OnSize(int width, int height) override;

  void SetBusy(bool busy);
  void Retweet();
  void RunRetweet();

  const char16_t* userName_;
  const char16_t* password_;
  const char16_t* text_;
  const char16_t* statusId_;
  const http::Timeouts timeouts_;
  std::atomic<bool> busy_{false};
  dialogs::DialogWorker worker_;  // last: a run still going ends before the fields above go
};
