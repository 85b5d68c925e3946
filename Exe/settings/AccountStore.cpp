// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/settings/AccountStore.h"

#include "Shared/settings/SettingsKey.h"
#include "Shared/settings/StoredPassword.h"

namespace {

constexpr std::size_t kListedNameChars = 50;
constexpr std::u16string_view kPasswordValue = u"";  // the subkey's unnamed value
constexpr std::u16string_view kServerValue = u"Server";
constexpr std::size_t kMaxServerChars = 1024;

bool isAccountName(std::u16string_view userName) {
  return !userName.empty() && userName.size() <= registry::kMaxKeyNameChars &&
         userName.find(u'\\') == std::u16string_view::npos;
}

}  // namespace

HRESULT AccountStore::LoadPassword(Account& account) const {
  if (!isAccountName(account.userName)) return E_FAIL;
  RegistryKey key;
  if (FAILED(key.open(registry::Root::CurrentUser, AccountPath(account.userName)))) return E_FAIL;
  std::u16string password;
  bool olderForm = false;
  if (FAILED(readStoredPassword(key, kPasswordValue, password, olderForm))) return E_FAIL;
  // An entry of the older form is sealed at once rather than left readable in the file.
  if (olderForm) migrateStoredPassword(AccountPath(account.userName), kPasswordValue, password);
  account.password = std::move(password);
  std::u16string server;
  if (FAILED(key.readString(kServerValue, server, kMaxServerChars + 1))) server.clear();
  account.server = std::move(server);
  return S_OK;
}

HRESULT AccountStore::SavePassword(const Account& account) const {
  if (!isAccountName(account.userName)) return E_FAIL;
  RegistryKey key;
  if (FAILED(key.create(registry::Root::CurrentUser, AccountPath(account.userName)))) {
    return E_FAIL;
  }
  registry::WriteBatch batch(key);
  if (FAILED(writeStoredPassword(key, kPasswordValue, account.password)) ||
      (!account.server.empty() && FAILED(key.writeString(kServerValue, account.server)))) {
    batch.rollback();
    return E_FAIL;
  }
  return batch.commit();
}

HRESULT AccountStore::DeleteAccount(std::u16string_view userName) const {
  if (!isAccountName(userName)) return E_FAIL;
  RegistryKey accounts;
  // A subkey is deleted through its parent, which therefore has to be opened for writing.
  if (FAILED(
          accounts.open(registry::Root::CurrentUser, AccountPath(), registry::Access::ReadWrite))) {
    return E_FAIL;
  }
  return SUCCEEDED(accounts.deleteSubkey(userName)) ? S_OK : E_FAIL;
}

HRESULT AccountStore::ListAccounts(std::vector<std::unique_ptr<Account>>& list) const {
  RegistryKey accounts;
  // An accounts key that cannot be opened counts as no accounts: list stays as it was passed in.
  // Entries found below are appended to it, not put in place of its contents.
  if (FAILED(accounts.open(registry::Root::CurrentUser, AccountPath()))) return S_OK;
  for (std::uint32_t index = 0;; ++index) {
    std::u16string name;
    const HRESULT hr = accounts.enumSubkey(index, name, kListedNameChars);
    if (hr == registry::E_NO_MORE_ITEMS) break;
    // One unreadable name costs only its own entry; the loop goes on to the next index and ends at
    // E_NO_MORE_ITEMS.
    if (FAILED(hr)) continue;
    auto account = std::make_unique<Account>();
    account->userName = std::move(name);
    if (SUCCEEDED(LoadPassword(*account))) list.push_back(std::move(account));
  }
  return S_OK;
}
