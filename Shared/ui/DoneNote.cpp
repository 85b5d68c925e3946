// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shared/ui/DoneNote.h"

#include "Platform/ui/MessageBox.h"
#include "Platform/ui/Messages.h"
#include "Platform/ui/PassingLine.h"
#include "Platform/ui/Screen.h"

int TellDone(WindowHandle owner, std::u16string_view text, std::u16string_view caption) {
  if (ui::isPhoneScreen()) {
    return ui::messageBox(owner, text, caption, ui::MB_OK | ui::MB_ICONINFORMATION);
  }
  return ui::showPassingLine(owner, text) ? IDOK : 0;
}
