// The writing entries check their arguments before anything else; their dialogs are not part of
// this build yet, so each then says so and answers E_NOTIMPL.
#include "Utils/dialogs/ComposeEntries.h"

#include "Shared/ui/NotAvailable.h"

namespace dialogs {

HRESULT ComposeStatus(WindowHandle owner, const char16_t* userName, const char16_t* password,
                      const char16_t*, const char16_t*, std::int32_t*, std::int32_t) {
  if (!userName || !password) return E_INVALIDARG;
  return ShowNotAvailable(owner);
}

HRESULT ComposeDirectMessage(WindowHandle owner, const char16_t* userName, const char16_t* password,
                             const char16_t* recipient) {
  if (!userName || !password || !recipient) return E_INVALIDARG;
  return ShowNotAvailable(owner);
}

HRESULT ConfirmRetweet(WindowHandle owner, const char16_t* userName, const char16_t* password,
                       const char16_t*, const char16_t*) {
  if (!userName || !password) return E_INVALIDARG;
  return ShowNotAvailable(owner);
}

}  // namespace dialogs
