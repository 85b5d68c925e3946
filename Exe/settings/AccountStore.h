// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The remembered accounts: one subkey per account below "<settings key>\Accts", named by the user
// name, whose unnamed value holds the password in its stored form
// (Shared/settings/StoredPassword.h) and whose "Server" value the account's server. Entries are written after a sign-in the service accepted and
// removed only on the user's request.
//
// A user name is a single key name: one that is empty, longer than 255 characters or contains a
// backslash names no account (it would reach another key) and is refused.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Exe/settings/Account.h"
#include "Platform/base/Result.h"
#include "Shared/settings/SettingsKey.h"

class AccountStore {
 public:
  // The account subkey's path, or the accounts key's path without a user name. Inline, so that
  // the views that keep state per account name the path without linking the account store.
  static std::u16string AccountPath(std::optional<std::u16string_view> userName = std::nullopt) {
    std::u16string path(kSettingsKey);
    path += u"\\Accts";
    if (userName) {
      path += u"\\";
      path += *userName;
    }
    return path;
  }

  // Reads the stored password of account.userName into account.password, and its server into
  // account.server (empty when none is stored).
  HRESULT LoadPassword(Account& account) const;
  // Creates the account subkey if needed and writes its password in the sealed form, and its
  // server when account.server is not empty, in one transaction.
  HRESULT SavePassword(const Account& account) const;
  // Deletes the account subkey with everything below it.
  HRESULT DeleteAccount(std::u16string_view userName) const;
  // Every account whose password can be read, in enumeration order; an empty list when no account
  // was ever saved.
  HRESULT ListAccounts(std::vector<std::unique_ptr<Account>>& list) const;
};
