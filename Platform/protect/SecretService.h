// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop's secret storage (the Secret Service of GNOME Keyring, KWallet and others) as the
// home of the key that seals stored passwords. The key is one item of the default collection,
// found by the program's id and the store it seals, so that separate configurations keep
// separate keys. Nothing here prompts: a locked collection counts as unavailable.
#include <span>
#include <string>

#include "Platform/base/Result.h"

namespace protect::secrets {

enum class Lookup {
  Found,        // the key was read into the buffer
  Missing,      // the service answers but holds no key for this store
  Unavailable,  // no service, a locked collection, or a stored value that is no key
};

// Reads the key of the store named storeId into key (its size is the key's).
Lookup readKey(const std::string& storeId, std::span<unsigned char> key);
// Stores key as the store's key in the default collection; E_FAIL when the service cannot take it
// without asking the user.
HRESULT storeKey(const std::string& storeId, std::span<const unsigned char> key);

}  // namespace protect::secrets
