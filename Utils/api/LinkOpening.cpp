// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utils/api/LinkOpening.h"

#include "Platform/shell/LinkOpener.h"
#include "Shared/service/ServiceEndpoints.h"
#include "Shared/service/UrlEncode.h"
#include "Utils/api/NoThrow.h"

namespace api {

std::u16string ProxyAddress(std::u16string_view link) {
  return currentEndpoints()->webProxy + u"s.aspx?q=" + AddressText(EncodeComponent(link));
}

bool IsOpenableLink(std::u16string_view link) {
  // The scheme is all before the first ":"; a link that starts with anything else ("-", a space)
  // has none of the three, and so never reaches the opener, where it would read as an option.
  const std::size_t colon = link.find(u':');
  if (colon == std::u16string_view::npos) return false;
  std::u16string scheme(link.substr(0, colon));
  for (char16_t& c : scheme) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c + (u'a' - u'A'));
  }
  return scheme == u"http" || scheme == u"https" || scheme == u"mailto";
}

HRESULT OpenLink(const char16_t* link, std::int32_t throughProxy) {
  if (!link) return E_INVALIDARG;
  // Only web pages and mail go to the desktop: a "file:", "javascript:" or any other scheme would
  // have the opener run or show what the link names.
  if (!IsOpenableLink(link)) return E_FAIL;
  return noThrow([&] {
    // A call of the entry reads the addresses afresh, as a sign-in does.
    if (throughProxy) refreshEndpoints();
    const std::u16string address = throughProxy ? ProxyAddress(link) : std::u16string(link);
    return SUCCEEDED(shell::openLink(address)) ? S_OK : E_FAIL;
  });
}

}  // namespace api
