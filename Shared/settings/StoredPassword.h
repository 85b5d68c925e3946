// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The stored form of a password (the account subkeys' default value and "LastPwd2"):
// - written form: REG_BINARY, the password's UTF-16LE units sealed with the per-user data
//   protection (Platform/protect);
// - older form, still read so that existing entries keep working: REG_SZ of at most 50 characters
//   holding the password run through ScramblePassword, which is its own inverse. Such an entry is
//   rewritten in the written form as soon as it has been read (see migrateStoredPassword).
#include <string>
#include <string_view>

#include "Platform/base/Result.h"
#include "Shared/settings/SettingsKey.h"

// The older form's transform: unit i XOR (key[i mod 38] AND 0x0A). Only bits 1 and 3 change, so the
// length stays and printable text stays printable.
std::u16string ScramblePassword(std::u16string_view text, std::u16string_view key);
// With the key setting (value "PasswordScrambleKey" under the settings key, a braced GUID of 38
// characters) or, when it is missing or not of that form, the built-in key.
std::u16string ScramblePassword(std::u16string_view text);
std::u16string passwordScrambleKey();
inline constexpr std::u16string_view kDefaultScrambleKey =
    u"{8E4C1F27-5B3A-4D96-A07E-2C9F61B8D453}";
inline constexpr std::u16string_view kScrambleKeyValue = u"PasswordScrambleKey";

// Reads a stored password in either form. olderForm tells the caller to rewrite it. E_FAIL (or the
// registry's code) for a missing value, another type, a scrambled text over 50 characters or a blob
// that does not open.
HRESULT readStoredPassword(const RegistryKey& key, std::u16string_view valueName,
                           std::u16string& password, bool& olderForm);
// Writes the password in the sealed form.
HRESULT writeStoredPassword(RegistryKey& key, std::u16string_view valueName,
                            std::u16string_view password);
// Rewrites an entry just read in the older form in the sealed form; best effort, the result only
// tells whether it happened.
HRESULT migrateStoredPassword(std::u16string_view keyPath, std::u16string_view valueName,
                              std::u16string_view password);
