// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utils/api/LinkShortener.h"

#include "Platform/base/Text.h"
#include "Shared/service/ServiceEndpoints.h"
#include "Utils/api/BoundedCopy.h"
#include "Utils/api/NoThrow.h"

namespace api {
namespace {

constexpr std::u16string_view kShortUrlTag = u"<shortUrl>";

std::u16string shortenAddress(std::u16string_view encodedLink) {
  const auto endpoints = currentEndpoints();
  return endpoints->shortener +
         text::formatted(u"shorten?version=2.0.1&longUrl=%s&login=%s&apiKey=%s&format=xml",
                         {encodedLink, endpoints->shortenerLogin, endpoints->shortenerKey});
}

}  // namespace

std::optional<std::u16string> ShortLinkInReply(std::u16string_view reply) {
  const std::size_t tag = reply.find(kShortUrlTag);
  if (tag == std::u16string_view::npos) return std::nullopt;
  // With one character before the tag, tag is 1 and the 10-character tag puts the start of rest at
  // 11.
  const std::u16string_view rest = reply.substr(tag + kShortUrlTag.size());
  const std::size_t end = rest.find(u'<');
  if (end == std::u16string_view::npos) return std::u16string();
  return std::u16string(rest.substr(0, end));
}

HRESULT ShortenLink(HttpTransport& transport, OptionalText longLink, char16_t* out,
                    std::int32_t size) {
  if (!longLink || !out || size < 1) return E_INVALIDARG;
  return noThrow([&] {
    std::u16string encoded;
    HRESULT hr = UrlEncode(longLink, &encoded);
    if (FAILED(hr)) return hr;
    std::u16string reply;
    hr = transport.getToString(shortenAddress(encoded), reply, false);
    if (FAILED(hr)) return hr;
    if (reply.empty()) return E_FAIL;
    const std::optional<std::u16string> shortLink = ShortLinkInReply(reply);
    if (!shortLink) return E_FAIL;
    return copyBounded(out, size, *shortLink);
  });
}

}  // namespace api
