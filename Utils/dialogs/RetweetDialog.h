// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The retweet confirmation: shows a status's text and, when the user confirms, asks the service
// to retweet it. Only the status id is sent, so the text is shown read-only. While the request runs
// both keys are grey and the dialog stays open.
#include "Platform/http/Timeouts.h"
#include "Utils/dialogs/SendDialog.h"

class RetweetDialog : public SendDialog {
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

 private:
  bool OnInit() override;
  void OnOk() override;
  void OnSize(int width, int height) override;

  // SendDialog.
  HRESULT SendRequest(HttpTransport& transport) override;

  const char16_t* text_;
  const char16_t* statusId_;
};
