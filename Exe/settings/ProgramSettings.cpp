// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/settings/ProgramSettings.h"

#include "Exe/settings/AccountStore.h"
#include "Exe/timeline/ProfileImageSize.h"
#include "Platform/ui/Screen.h"
#include "Shared/service/ServiceEndpoints.h"
#include "Shared/settings/SettingsKey.h"
#include "Shared/settings/StoredPassword.h"

HRESULT LoadProgramSettings(Settings& settings) {
  const HRESULT hr = settings.Load();
  if (SUCCEEDED(hr)) setLargeProfileImages(settings.LargeIcons != 0);
  setScreenPixelRatio(ui::devicePixelRatio());
  return hr;
}

HRESULT Settings::RememberSignIn(std::u16string_view userName, std::u16string_view password) {
  if (userName.empty() || password.empty()) return E_INVALIDARG;
  LastUser = userName;
  LastPassword = password;
  RegistryKey key;
  if (FAILED(key.create(registry::Root::CurrentUser, kSettingsKey))) return E_FAIL;
  {
    // The user and the password land together or not at all.
    registry::WriteBatch batch(key);
    if (FAILED(key.writeString(u"LastUser2", userName)) ||
        FAILED(writeStoredPassword(key, u"LastPwd2", password))) {
      batch.rollback();
      return E_FAIL;
    }
    if (FAILED(batch.commit())) return E_FAIL;
  }
  // The account belongs to the server it was just accepted by.
  return AccountStore().SavePassword(Account{std::u16string(userName), std::u16string(password),
                                             currentEndpoints()->readApi});
}
