#include "Utils/dialogs/ViewerEntries.h"

#include "Shared/ui/NotAvailable.h"

namespace dialogs {

HRESULT ShowImage(WindowHandle owner, const char16_t* title, const char16_t* address) {
  if (!title || !address) return E_INVALIDARG;
  ShowNotAvailable(owner);
  return S_OK;
}

HRESULT PromptScreenName(WindowHandle owner, char16_t* buffer, std::int32_t size) {
  if (!buffer || size <= 0) return E_INVALIDARG;
  ShowNotAvailable(owner);
  return E_FAIL;
}

}  // namespace dialogs
