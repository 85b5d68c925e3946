// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utils/dialogs/ViewerEntries.h"

#include "Utils/dialogs/ImageViewerDialog.h"
#include "Utils/dialogs/ScreenNameDialog.h"

namespace dialogs {

HRESULT ShowImage(WindowHandle owner, const char16_t* title, const char16_t* address) {
  if (!title || !address) return E_INVALIDARG;
  ImageViewerDialog dialog(title, address);
  dialog.Run(owner);
  return S_OK;
}

HRESULT PromptScreenName(WindowHandle owner, char16_t* buffer, std::int32_t size) {
  if (!buffer || size < 1) return E_INVALIDARG;
  ScreenNameDialog dialog(buffer, size);
  // Any ending but IDOK becomes E_FAIL.
  return dialog.Run(owner) == IDOK ? S_OK : E_FAIL;
}

}  // namespace dialogs
