// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Takes a long link, typed or pasted, and gives back its short form from the link-shortening
// service. Soft key 1000 pastes the clipboard's text while the edit is empty and shortens the link
// once it holds one; the request runs on the dialog's worker while the dialog stays responsive,
// with the wait cursor showing, and a failure says so and leaves the link in place. While the
// request runs, Cancel and soft key 1000 do nothing.
#include <atomic>
#include <cstdint>
#include <optional>

#include "Shared/ui/DialogBase.h"
#include "Shared/ui/WaitCursor.h"
#include "Utils/dialogs/DialogWorker.h"

class ShortenLinkDialog : public DialogBase {
 public:
  static constexpr int kTemplateId = 459;
  static constexpr int kMenuBarId = 409;
  static constexpr int kTitleLabel = 620;
  static constexpr int kNoteLabel = 621;
  static constexpr int kHintLabel = 622;
  static constexpr int kLinkEdit = 650;
  static constexpr int kActionKey = 1000;
  static constexpr int kPasteText = 252;
  static constexpr int kShortenText = 253;
  static constexpr int kFailureText = 226;
  static constexpr int kCaptionText = 150;

  // out: the caller's buffer of size characters (terminator included) for the short link.
  ShortenLinkDialog(char16_t* out, std::int32_t size);
  ~ShortenLinkDialog() override;

  bool busy() const { return busy_.load(); }

 protected:
  bool OnInit() override;
  void OnOk() override {}
  void OnCancel() override;
  void OnSize(int width, int height) override;
  bool OnMessage(MessageId message, WParam wParam, LParam lParam, LResult& result) override;
  bool StaticTextColour(int controlId, Colour& colour) const override;

 private:
  void UpdateActionKey();
  void OnAction();
  void StartShortening();
  void OnShorteningDone(HRESULT result);

  char16_t* out_;
  std::int32_t size_;
  std::atomic<bool> busy_{false};
  // Shown from the start of the request until its result arrives on the user-interface thread.
  std::optional<WaitCursor> cursor_;
  // Last member: destroyed first, so a run still going ends while the fields above exist.
  dialogs::DialogWorker worker_;
};

// Runs the dialog over owner: S_OK with the short link in out when it ended with OK, E_FAIL when
// cancelled, E_INVALIDARG without a buffer.
HRESULT ShortenLinkPrompt(WindowHandle owner, char16_t* out, std::int32_t size);
