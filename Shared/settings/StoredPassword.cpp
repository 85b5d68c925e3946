// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shared/settings/StoredPassword.h"

#include <cstdint>
#include <vector>

#include "Platform/protect/DataProtection.h"

namespace {

constexpr std::size_t kOlderFormBufferChars = 51;  // 50 characters and the terminator
constexpr std::size_t kMaxSealedBytes = 4096;

bool isHex(char16_t c) {
  return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// A brace, 8-4-4-4-12 hexadecimal digits separated by hyphens, and a closing brace.
bool isBracedGuid(std::u16string_view s) {
  // One brace, 8+4+4+4+12 digits, four hyphens and one brace make 38 characters. The hyphens
  // therefore fall at 9, 14, 19 and 24, and the closing brace at 37.
  if (s.size() != 38 || s.front() != u'{' || s.back() != u'}') return false;
  for (std::size_t i = 1; i < 37; ++i) {
    const bool hyphen = i == 9 || i == 14 || i == 19 || i == 24;
    if (hyphen ? s[i] != u'-' : !isHex(s[i])) return false;
  }
  return true;
}

// Low byte first, so "A" becomes 41 00. readStoredPassword joins the bytes in the same order, and
// changing one side alone would garble sealed entries.
std::vector<std::uint8_t> unitsOf(std::u16string_view text) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(text.size() * 2);
  for (char16_t c : text) {
    bytes.push_back(static_cast<std::uint8_t>(c & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(c >> 8));
  }
  return bytes;
}

}  // namespace

std::u16string ScramblePassword(std::u16string_view text, std::u16string_view key) {
  std::u16string out(text);
  // An empty key would make the modulo below divide by zero; the text is returned as it came.
  if (key.empty()) return out;
  for (std::size_t i = 0; i < out.size(); ++i) {
    // With the key character "{" (0x7B) the mask leaves 0x0A, so "a" (0x61) becomes "k" (0x6B),
    // and a second pass turns it back into "a".
    out[i] = static_cast<char16_t>(out[i] ^ (key[i % key.size()] & 0x0A));
  }
  return out;
}

std::u16string ScramblePassword(std::u16string_view text) {
  return ScramblePassword(text, passwordScrambleKey());
}

// Read afresh at each call. A text in the older form comes back right only with the key it was
// scrambled with, so changing the setting makes such entries unreadable. The 39 is the 38
// characters and the terminator.
std::u16string passwordScrambleKey() {
  RegistryKey key;
  std::u16string value;
  if (SUCCEEDED(key.open(registry::Root::CurrentUser, kSettingsKey)) &&
      SUCCEEDED(key.readString(kScrambleKeyValue, value, 39)) && isBracedGuid(value)) {
    return value;
  }
  return std::u16string(kDefaultScrambleKey);
}

// password is assigned only on success, so after a failure the caller's text is what it was
// before.
HRESULT readStoredPassword(const RegistryKey& key, std::u16string_view valueName,
                           std::u16string& password, bool& olderForm) {
  olderForm = false;
  registry::RawValue raw;
  HRESULT hr = key.queryRaw(valueName, raw);
  if (FAILED(hr)) return hr;
  if (raw.type == registry::ValueType::Binary) {
    if (raw.bytes.size() > kMaxSealedBytes) return E_FAIL;
    std::vector<std::uint8_t> clear;
    hr = protect::unprotect(raw.bytes, clear);
    // The clear bytes are pairs, so an odd count cannot be a password written here. The buffer is
    // wiped on this way out as well as after the conversion.
    if (FAILED(hr) || clear.size() % 2 != 0) {
      protect::wipe(clear);
      return E_FAIL;
    }
    std::u16string text;
    for (std::size_t i = 0; i < clear.size(); i += 2) {
      text.push_back(static_cast<char16_t>(clear[i] | clear[i + 1] << 8));
    }
    protect::wipe(clear);
    password = std::move(text);
    return S_OK;
  }
  if (raw.type == registry::ValueType::Sz || raw.type == registry::ValueType::ExpandSz) {
    std::u16string scrambled;
    // The raw query served to find the type; the text is read again through readString so that the
    // length limit applies.
    hr = key.readString(valueName, scrambled, kOlderFormBufferChars);
    if (FAILED(hr)) return E_FAIL;
    password = ScramblePassword(scrambled);
    olderForm = true;
    return S_OK;
  }
  return E_FAIL;
}

HRESULT writeStoredPassword(RegistryKey& key, std::u16string_view valueName,
                            std::u16string_view password) {
  std::vector<std::uint8_t> clear = unitsOf(password);
  std::vector<std::uint8_t> sealed;
  const HRESULT hr = protect::protect(clear, sealed);
  // Wiped before the result is looked at, so the clear bytes are gone whether or not sealing
  // worked. A failed seal returns before the write and leaves the stored entry as it was.
  protect::wipe(clear);
  if (FAILED(hr)) return E_FAIL;
  return SUCCEEDED(key.writeBinary(valueName, sealed)) ? S_OK : E_FAIL;
}

HRESULT migrateStoredPassword(std::u16string_view keyPath, std::u16string_view valueName,
                              std::u16string_view password) {
  RegistryKey key;
  // Opened rather than created, because the entry was just read from this key; if the key has gone
  // meanwhile, it is not brought back.
  if (FAILED(key.open(registry::Root::CurrentUser, keyPath, registry::Access::ReadWrite))) {
    return E_FAIL;
  }
  return writeStoredPassword(key, valueName, password);
}
