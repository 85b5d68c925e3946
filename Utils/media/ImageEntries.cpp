#include "Utils/media/ImageEntries.h"

#include "Shared/ui/NotAvailable.h"

namespace media {

HRESULT ShowProfileImage(WindowHandle owner, const char16_t* screenName) {
  if (!screenName) return E_INVALIDARG;
  return ShowNotAvailable(owner);
}

HRESULT ShowLocationMap(WindowHandle owner, const char16_t* location) {
  if (!location) return E_INVALIDARG;
  if (!*location) return E_FAIL;
  return ShowNotAvailable(owner);
}

}  // namespace media
