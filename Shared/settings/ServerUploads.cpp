// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shared/settings/ServerUploads.h"

#include <string>

#include "Shared/settings/SettingsKey.h"

namespace {

std::u16string uploadsPath() { return std::u16string(kSettingsKey) + u"\\ServerUploads"; }

}  // namespace

bool ReadServerUploads(std::u16string_view userName) {
  if (userName.empty()) return false;
  RegistryKey key;
  if (FAILED(key.open(registry::Root::CurrentUser, uploadsPath()))) return false;
  std::uint32_t value = 0;
  return SUCCEEDED(key.readDword(userName, value)) && value == 1;
}

HRESULT StoreServerUploads(std::u16string_view userName, bool serverUploads) {
  if (userName.empty()) return E_INVALIDARG;
  RegistryKey key;
  if (FAILED(key.create(registry::Root::CurrentUser, uploadsPath()))) return E_FAIL;
  return key.writeDword(userName, serverUploads ? 1 : 0);
}
