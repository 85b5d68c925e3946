#pragma once
// The URL download service: fetches an address into a file, without credentials, following the
// address's redirects (http and https only, at most 5). Only status 200 counts as a download. The
// body is written to "<file>.part" and renamed into place when complete, so the file either holds
// a whole answer or does not exist; any earlier file at the path is replaced on success and left
// alone on failure.
#include <memory>
#include <string_view>

#include "Platform/base/Result.h"
#include "Platform/http/Internet.h"

namespace http {

// E_INVALIDARG without an internet handle or with an empty path; E_FAIL otherwise.
HRESULT downloadUrlToFile(const std::shared_ptr<Internet>& internet, std::u16string_view url,
                          std::u16string_view filePath);

}  // namespace http
