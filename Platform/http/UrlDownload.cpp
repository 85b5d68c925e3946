// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/http/UrlDownload.h"

#include <cstdio>
#include <optional>
#include <vector>

#include "Platform/base/Text.h"
#include "Platform/http/Connection.h"
#include "Platform/http/Request.h"
#include "Platform/http/Url.h"

namespace http {
namespace {

constexpr std::size_t kChunk = 64 * 1024;

HRESULT fetchInto(Request& request, std::FILE* file, std::uint64_t maxBytes) {
  std::vector<char> chunk(kChunk);
  std::uint64_t total = 0;
  for (;;) {
    std::size_t count = 0;
    if (FAILED(request.read(chunk.data(), chunk.size(), count))) return E_FAIL;
    if (count == 0) return S_OK;
    total += count;
    // Closing the request (by the caller, on the way out) ends the transfer at once.
    if (total > maxBytes) return E_FAIL;
    if (std::fwrite(chunk.data(), 1, count, file) != count) return E_FAIL;
  }
}

}  // namespace

HRESULT downloadUrlToFile(const std::shared_ptr<Internet>& internet, std::u16string_view url,
                          std::u16string_view filePath, std::uint64_t maxBytes,
                          const std::string& pinnedSha256) {
  if (!internet || filePath.empty() || maxBytes == 0) return E_INVALIDARG;
  auto address = splitUrl(url);
  if (!address) return E_FAIL;
  auto connection = Connection::open(internet, *address, std::nullopt, pinnedSha256);
  if (!connection) return E_FAIL;
  auto request = Request::open(*connection, u"GET", address->path, Request::Redirects::Follow);
  if (!request || FAILED(request->send(u""))) return E_FAIL;
  std::u16string status;
  if (FAILED(request->statusCode(status)) || status != u"200") return E_FAIL;
  const std::optional<std::uint64_t> announced = request->contentLength();
  if (announced && *announced > maxBytes) return E_FAIL;

  const std::string target = text::toUtf8(filePath);
  const std::string partial = target + ".part";
  std::FILE* file = std::fopen(partial.c_str(), "wb");
  if (!file) return E_FAIL;
  HRESULT hr = fetchInto(*request, file, maxBytes);
  if (std::fclose(file) != 0) hr = E_FAIL;
  if (SUCCEEDED(hr) && std::rename(partial.c_str(), target.c_str()) != 0) hr = E_FAIL;
  if (FAILED(hr)) std::remove(partial.c_str());
  return hr;
}

}  // namespace http
