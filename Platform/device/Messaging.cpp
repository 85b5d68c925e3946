// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/device/Messaging.h"

#include "Platform/base/Text.h"
#include "Platform/registry/Key.h"
#include "Platform/registry/RegistryTypes.h"
#include "Platform/shell/LinkOpener.h"

namespace device {
namespace {

// Longer display names than this are not read as accounts.
constexpr std::size_t kMaxAccountChars = 256;

bool unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

// Works on UTF-8 bytes, not UTF-16 units, so "é" (C3 A9) becomes "%C3%A9" and a space "%20".
std::u16string percentEncoded(std::u16string_view value) {
  static constexpr char16_t kHex[] = u"0123456789ABCDEF";
  std::u16string out;
  for (unsigned char c : text::toUtf8(value)) {
    if (unreserved(c)) {
      out += static_cast<char16_t>(c);
    } else {
      out += u'%';
      // High half first: "&" is 0x26 and gives "%26", so it cannot end the field it stands in.
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

}  // namespace

HRESULT messagingAccounts(std::vector<std::u16string>& names) {
  names.clear();
  registry::Key key;
  const HRESULT opened = key.open(registry::Root::CurrentUser, kMessagingAccountsKey);
  if (opened == registry::E_NOT_FOUND) {
    names = {std::u16string(kSmsTransport), u"E-mail"};
    return S_OK;
  }
  // Other failures don't get the default names; the list stays empty.
  if (FAILED(opened)) return E_FAIL;
  for (int index = 1;; ++index) {
    std::u16string name;
    const std::u16string valueName = text::fromUtf8(std::to_string(index));
    // The extra character is for the terminator. A failed read ends the list: with values 1, 2 and
    // 4, value 4 is never reached.
    if (FAILED(key.readString(valueName, name, kMaxAccountChars + 1))) break;
    names.push_back(std::move(name));
  }
  return S_OK;
}

std::u16string composeAddress(const ComposeFields& fields) {
  const std::u16string body = u"body=" + percentEncoded(fields.body);
  if (fields.flags == kComposeTransport) return u"sms:?" + body;
  std::u16string address = u"mailto:?";
  if (fields.subject) address += u"subject=" + percentEncoded(*fields.subject) + u"&";
  return address + body;
}

HRESULT composeMessage(const ComposeFields& fields) {
  if (fields.flags != kComposeAccount && fields.flags != kComposeTransport) return E_INVALIDARG;
  return SUCCEEDED(shell::openLink(composeAddress(fields))) ? S_OK : E_FAIL;
}

}  // namespace device
