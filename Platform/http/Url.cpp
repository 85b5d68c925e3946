// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/http/Url.h"

#include <curl/curl.h>

#include <memory>

#include "Platform/base/Text.h"

namespace http {
namespace {

struct UrlHandleDeleter {
  void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using UrlHandle = std::unique_ptr<CURLU, UrlHandleDeleter>;

// curl allocates the string, so it is copied and then released with curl_free. A piece the address
// lacks comes back empty.
std::optional<std::string> part(CURLU* url, CURLUPart which, unsigned flags) {
  char* value = nullptr;
  if (curl_url_get(url, which, &value, flags) != CURLUE_OK) return std::nullopt;
  std::string copy(value);
  curl_free(value);
  return copy;
}

}  // namespace

std::optional<Url> splitUrl(std::u16string_view address) {
  UrlHandle url(curl_url());
  if (!url) return std::nullopt;
  const std::string utf8 = text::toUtf8(address);
  // Dot segments stay as given: the path reaches the server unchanged.
  if (curl_url_set(url.get(), CURLUPART_URL, utf8.c_str(), CURLU_PATH_AS_IS) != CURLUE_OK) {
    return std::nullopt;
  }
  auto scheme = part(url.get(), CURLUPART_SCHEME, 0);
  auto host = part(url.get(), CURLUPART_HOST, 0);
  auto port = part(url.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
  auto path = part(url.get(), CURLUPART_PATH, 0);
  if (!scheme || !host || !port || !path || host->empty()) return std::nullopt;
  if (*scheme != "http" && *scheme != "https") return std::nullopt;
  const std::int32_t portNumber = text::parseDecimal(text::fromUtf8(*port));
  // This range makes the cast to 16 bits below lossless.
  if (portNumber <= 0 || portNumber > 65535) return std::nullopt;

  Url result;
  result.scheme = text::fromUtf8(*scheme);
  result.host = text::fromUtf8(*host);
  result.port = static_cast<std::uint16_t>(portNumber);
  result.path = text::fromUtf8(path->empty() ? std::string("/") : *path);
  if (auto query = part(url.get(), CURLUPART_QUERY, 0)) {
    result.path += u'?';
    result.path += text::fromUtf8(*query);
  }
  return result;
}

}  // namespace http
