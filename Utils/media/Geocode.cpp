// SPDX-License-Identifier: GPL-3.0-or-later
// The geocoding entry: a place text turned into a position text, or a position into an address,
// by the maps service's CSV answer.
#include "Platform/base/Text.h"
#include "Shared/http/HttpTransport.h"
#include "Shared/service/ServiceEndpoints.h"
#include "Shared/service/UrlEncode.h"
#include "Shared/ui/WaitCursor.h"
#include "Utils/api/BoundedCopy.h"
#include "Utils/api/NoThrow.h"
#include "Utils/media/GeocodeReply.h"
#include "Utils/media/MediaEntries.h"

HRESULT GeocodeLocation(const char16_t* place, char16_t* out, std::int32_t size) {
  WaitCursor cursor;
  return api::noThrow([&] {
    if (!place || !out) return E_INVALIDARG;
    std::u16string encoded;
    HRESULT hr = api::UrlEncode(std::u16string_view(place), &encoded);
    if (FAILED(hr)) return hr;
    // A call of the entry reads the addresses afresh, as a sign-in does.
    const auto endpoints = refreshEndpoints();
    const std::u16string address =
        endpoints->maps + text::formatted(u"maps/geo?q=%s&oe=utf8&output=csv&sensor=true&key=%s",
                                          {encoded, endpoints->mapsKey});
    HttpTransport transport;
    std::u16string reply;
    hr = transport.getToString(address, reply, false);
    transport.shutdown();
    if (FAILED(hr)) return hr;
    std::u16string result;
    hr = media::readGeocodeReply(reply, result);
    if (FAILED(hr)) return hr;
    return api::copyBounded(out, size, result);
  });
}
