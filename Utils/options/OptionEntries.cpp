// SPDX-License-Identifier: GPL-3.0-or-later
// Each entry checks its argument, then runs its page modally over the owner.
#include "Utils/options/OptionEntries.h"

#include "Shared/settings/Settings.h"
#include "Utils/options/CacheOptionsPage.h"
#include "Utils/options/DisplayOptionsPage.h"
#include "Utils/options/RefreshOptionsPage.h"
#include "Utils/options/RetweetOptionsPage.h"
#include "Utils/options/TimelineOptionsPage.h"

namespace options {

namespace {

// Page has to be constructible from Settings& and have Run. It keeps a reference to the record, so
// the record must outlive the modal run.
template <typename Page>
HRESULT runSettingsPage(WindowHandle owner, Settings* settings) {
  if (!settings) return E_INVALIDARG;
  Page page(*settings);
  // S_OK tells the caller that the user confirmed the page; any other ending, cancelling or a
  // failed set-up included, gives E_FAIL.
  return page.Run(owner) == IDOK ? S_OK : E_FAIL;
}

}  // namespace

HRESULT EditDisplayOptions(WindowHandle owner, Settings* settings) {
  return runSettingsPage<DisplayOptionsPage>(owner, settings);
}

HRESULT EditTimelineOptions(WindowHandle owner, Settings* settings) {
  return runSettingsPage<TimelineOptionsPage>(owner, settings);
}

HRESULT EditRefreshOptions(WindowHandle owner, Settings* settings) {
  return runSettingsPage<RefreshOptionsPage>(owner, settings);
}

// The page's result is dropped: emptying has already happened by the time the page closes, so
// there is no edit to confirm or discard.
HRESULT EditCacheOptions(WindowHandle owner, const char16_t* cacheFolder) {
  if (!cacheFolder) return E_INVALIDARG;
  CacheOptionsPage page(cacheFolder);
  page.Run(owner);
  return S_OK;
}

HRESULT EditRetweetOptions(WindowHandle owner, Settings* settings) {
  return runSettingsPage<RetweetOptionsPage>(owner, settings);
}

}  // namespace options
