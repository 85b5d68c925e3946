// The option entries check their arguments before anything else; their pages are not part of this
// build yet, so each then says so and answers E_NOTIMPL.
#include "Utils/options/OptionEntries.h"

#include "Shared/ui/NotAvailable.h"

namespace options {

HRESULT EditDisplayOptions(WindowHandle owner, Settings* settings) {
  if (!settings) return E_INVALIDARG;
  return ShowNotAvailable(owner);
}

HRESULT EditTimelineOptions(WindowHandle owner, Settings* settings) {
  if (!settings) return E_INVALIDARG;
  return ShowNotAvailable(owner);
}

HRESULT EditRefreshOptions(WindowHandle owner, Settings* settings) {
  if (!settings) return E_INVALIDARG;
  return ShowNotAvailable(owner);
}

HRESULT EditCacheOptions(WindowHandle owner, const char16_t* cacheFolder) {
  if (!cacheFolder) return E_INVALIDARG;
  return ShowNotAvailable(owner);
}

HRESULT EditRetweetOptions(WindowHandle owner, Settings* settings) {
  if (!settings) return E_INVALIDARG;
  return ShowNotAvailable(owner);
}

}  // namespace options
