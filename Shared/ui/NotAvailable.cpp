// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shared/ui/NotAvailable.h"

#include "Platform/res/Resources.h"
#include "Platform/ui/MessageBox.h"

HRESULT ShowNotAvailable(WindowHandle owner) {
  ui::messageBox(owner, res::string(kNotAvailableString), res::string(kApplicationNameString),
                 ui::MB_OK | ui::MB_ICONINFORMATION);
  return E_NOTIMPL;
}
