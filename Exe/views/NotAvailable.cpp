// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/views/NotAvailable.h"

#include "Platform/res/Resources.h"
#include "Platform/ui/MessageBox.h"
#include "Shared/settings/Settings.h"

void ShowNotAvailable(WindowHandle owner, const Settings& settings) {
  ui::messageBox(owner, res::string(kNotAvailableText), settings.Caption,
                 ui::MB_OK | ui::MB_ICONINFORMATION);
}
