// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Per-user data protection: bytes sealed with a key that only this user can read, so that a sealed
// blob copied to another account (or altered) does not open. The key is 32 random bytes, made on
// the first protect(). Where the desktop's secret storage answers, the key lives there, so that a
// copy of the configuration folder carries no key; otherwise it is the file "protect.key" beside
// the user's registry file, mode 0600. A key file found while the secret storage answers moves
// there (the file goes only once the storage gives the same key back), and blobs sealed with a key
// file that is still there keep opening. A key file that is not a private regular file of this
// user, or not exactly 32 bytes, is refused rather than used or replaced.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "Platform/base/Result.h"

namespace protect {

// Largest clear text accepted; larger input fails with E_INVALIDARG.
constexpr std::size_t kMaxClearBytes = 64 * 1024;

// Seals clear into blob. E_ACCESSDENIED or E_FAIL when the key is unusable.
HRESULT protect(std::span<const std::uint8_t> clear, std::vector<std::uint8_t>& blob);
// Opens a blob made by protect() with this user's key; E_FAIL for a blob sealed with another key,
// altered or cut short. On failure clear is left empty.
HRESULT unprotect(std::span<const std::uint8_t> blob, std::vector<std::uint8_t>& clear);

// Overwrites bytes that held clear text before they are released.
void wipe(std::vector<std::uint8_t>& bytes);

// Tests and tools: the key file to use from now on; empty goes back to the one beside the registry.
void useKeyFile(const std::string& path);
std::string keyFilePath();

}  // namespace protect
