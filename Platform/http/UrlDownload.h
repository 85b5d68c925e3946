// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The URL download service: fetches an address into a file, without credentials, following the
// address's redirects (http and https only, at most 5). Only status 200 counts as a download. The
// body is written to "<file>.part" and renamed into place when complete, so the file either holds
// a whole answer or does not exist; any earlier file at the path is replaced on success and left
// alone on failure.
//
// Every download has a size limit, checked while the body arrives: an answer whose announced length
// is beyond it fails before a byte is written, and one that grows beyond it (a body that never
// ends, or one without a length) fails as soon as it does, with its ".part" file removed. Only the
// bytes up to the limit and the transfer's buffer are ever received.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "Platform/base/Result.h"
#include "Platform/http/Internet.h"

namespace http {

// E_INVALIDARG without an internet handle, with an empty path or a limit of 0; E_FAIL otherwise,
// also for a body of more than maxBytes bytes. pinnedSha256: the fingerprint of a certificate the
// user trusted by hand for the address's host (see Connection), empty for none.
HRESULT downloadUrlToFile(const std::shared_ptr<Internet>& internet, std::u16string_view url,
                          std::u16string_view filePath, std::uint64_t maxBytes,
                          const std::string& pinnedSha256 = {});

}  // namespace http
