// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Asks for a screen name: one edit of at most 50 characters that starts with the caller's text.
// OK stays greyed while the edit is empty, and ends the dialog with the name copied into the
// caller's buffer.
#include <cstdint>

#include "Shared/ui/DialogBase.h"

class ScreenNameDialog : public DialogBase {
 public:
  static constexpr int kTemplateId = 454;
  static constexpr int kMenuBarId = 407;
  static constexpr int kTitleLabel = 620;
  static constexpr int kNoteLabel = 621;
  static constexpr int kNameEdit = 651;
  static constexpr int kMaxChars = 50;

  // buffer: the caller's, size characters with the terminator (at least 1); it holds the initial
  // text and, after OK, the name.
  ScreenNameDialog(char16_t* buffer, std::int32_t size);

 protected:
  bool OnInit() override;
  void OnOk() override;
  void OnSize(int width, int height) override;
  bool StaticTextColour(int controlId, Colour& colour) const override;

 private:
  void UpdateOkKey();

  char16_t* buffer_;
  std::int32_t size_;
};
