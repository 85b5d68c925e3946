// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shared/http/CertificateTrust.h"

#include "Shared/settings/SettingsKey.h"

namespace {

constexpr std::size_t kDigestBytes = 32;
constexpr std::size_t kFingerprintChars = kDigestBytes * 3 - 1;

std::u16string trustPath(std::u16string_view userName) {
  return std::u16string(kSettingsKey) + u"\\Certificates\\" + std::u16string(userName);
}

bool isKeyName(std::u16string_view name) {
  return !name.empty() && name.size() <= registry::kMaxKeyNameChars &&
         name.find(u'\\') == std::u16string_view::npos;
}

bool isHexDigit(char16_t c) { return (c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F'); }

bool isFingerprint(std::u16string_view text) {
  if (text.size() != kFingerprintChars) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool separator = i % 3 == 2;
    if (separator ? text[i] != u':' : !isHexDigit(text[i])) return false;
  }
  return true;
}

}  // namespace

std::u16string TrustedCertificate(std::u16string_view userName, std::u16string_view host) {
  if (!isKeyName(userName) || host.empty()) return {};
  RegistryKey key;
  if (FAILED(key.open(registry::Root::CurrentUser, trustPath(userName)))) return {};
  std::u16string value;
  if (FAILED(key.readString(host, value, kFingerprintChars + 1)) || !isFingerprint(value)) {
    return {};
  }
  return value;
}

HRESULT TrustCertificate(std::u16string_view userName, std::u16string_view host,
                         std::u16string_view fingerprint) {
  if (!isKeyName(userName) || host.empty() || !isFingerprint(fingerprint)) return E_INVALIDARG;
  RegistryKey key;
  if (FAILED(key.create(registry::Root::CurrentUser, trustPath(userName)))) return E_FAIL;
  return key.writeString(host, fingerprint);
}
