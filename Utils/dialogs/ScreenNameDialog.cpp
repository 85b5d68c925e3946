// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utils/dialogs/ScreenNameDialog.h"

#include <algorithm>
#include <string>

#include "Platform/ui/Controls.h"
#include "Platform/ui/DeviceContext.h"
#include "Platform/ui/Screen.h"
#include "Platform/ui/Window.h"
#include "Shared/ui/Layout.h"

ScreenNameDialog::ScreenNameDialog(char16_t* buffer, std::int32_t size)
    : DialogBase({.templateId = kTemplateId,
                  .menuBarId = kMenuBarId,
                  .overrideBack = true,
                  .titleControls = {kTitleLabel}}),
      buffer_(buffer),
      size_(size) {
  commands().Add({kNameEdit, onNotification(EN_CHANGE, [this] { UpdateOkKey(); })});
}

bool ScreenNameDialog::OnInit() {
  EnableSoftKey(IDOK, false);
  const WindowHandle edit = Control(kNameEdit);
  if (!edit) return false;
  ui::edit::setLimit(edit, kMaxChars);
  // The buffer's text up to its terminator, never past its size.
  std::size_t length = 0;
  while (length + 1 < static_cast<std::size_t>(size_) && buffer_[length] != u'\0') ++length;
  // With size 4 and "abcdef" in the buffer the loop stops at length 3, giving "abc".
  const std::u16string_view initial(buffer_, length);
  ui::setText(edit, initial);
  // Sets the key for the initial text: live if the buffer held a name, grey if not.
  UpdateOkKey();
  return true;
}

void ScreenNameDialog::OnOk() {
  const std::u16string name = ControlText(kNameEdit);
  if (name.empty()) return;  // OK on an empty name is refused; the dialog stays open
  // One place is kept for the terminator: 20 characters into a buffer of 16 keep the first 15.
  // This needs a size of at least 1.
  const std::size_t kept = std::min(name.size(), static_cast<std::size_t>(size_ - 1));
  std::copy_n(name.begin(), kept, buffer_);
  buffer_[kept] = u'\0';
  End(IDOK);
}

void ScreenNameDialog::OnSize(int, int) {
  StretchAcross(window(), {kTitleLabel, kNoteLabel, kNameEdit});
}

// Only the note is grey.
bool ScreenNameDialog::StaticTextColour(int controlId, Colour& colour) const {
  if (controlId != kNoteLabel) return false;
  colour = ui::systemColour(ui::COLOR_GRAYTEXT);
  return true;
}

void ScreenNameDialog::UpdateOkKey() { EnableSoftKey(IDOK, !ControlText(kNameEdit).empty()); }
