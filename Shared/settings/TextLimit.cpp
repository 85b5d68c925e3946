// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shared/settings/TextLimit.h"

#include <string>

#include "Shared/settings/SettingsKey.h"

namespace {

std::u16string limitsPath() { return std::u16string(kSettingsKey) + u"\\TextLimits"; }

}  // namespace

std::int32_t ReadTextLimit(std::u16string_view userName) {
  if (userName.empty()) return kDefaultTextLimit;
  RegistryKey key;
  if (FAILED(key.open(registry::Root::CurrentUser, limitsPath()))) return kDefaultTextLimit;
  std::uint32_t value = 0;
  if (FAILED(key.readDword(userName, value))) return kDefaultTextLimit;
  // A value no server would give (a damaged entry) counts as none.
  if (value > static_cast<std::uint32_t>(INT32_MAX)) return kDefaultTextLimit;
  return static_cast<std::int32_t>(value);
}

HRESULT StoreTextLimit(std::u16string_view userName, std::int32_t limit) {
  if (userName.empty() || limit < 0) return E_INVALIDARG;
  RegistryKey key;
  if (FAILED(key.create(registry::Root::CurrentUser, limitsPath()))) return E_FAIL;
  return key.writeDword(userName, static_cast<std::uint32_t>(limit));
}

HRESULT ForgetTextLimit(std::u16string_view userName) {
  if (userName.empty()) return E_INVALIDARG;
  RegistryKey key;
  const HRESULT opened =
      key.open(registry::Root::CurrentUser, limitsPath(), registry::Access::ReadWrite);
  if (opened == registry::E_NOT_FOUND) return S_OK;
  if (FAILED(opened)) return opened;
  const HRESULT removed = key.deleteValue(userName);
  return removed == registry::E_NOT_FOUND ? S_OK : removed;
}
