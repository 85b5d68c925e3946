#include "Utils/api/LinkOpening.h"

#include "Platform/shell/LinkOpener.h"
#include "Shared/service/ServiceEndpoints.h"
#include "Shared/service/UrlEncode.h"
#include "Utils/api/NoThrow.h"

namespace api {

std::u16string ProxyAddress(std::u16string_view link) {
  return currentEndpoints()->webProxy + u"s.aspx?q=" + AddressText(EncodeComponent(link));
}

HRESULT OpenLink(const char16_t* link, std::int32_t throughProxy) {
  if (!link) return E_INVALIDARG;
  return noThrow([&] {
    // A call of the entry reads the addresses afresh, as a sign-in does.
    if (throughProxy) refreshEndpoints();
    const std::u16string address = throughProxy ? ProxyAddress(link) : std::u16string(link);
    return SUCCEEDED(shell::openLink(address)) ? S_OK : E_FAIL;
  });
}

}  // namespace api
