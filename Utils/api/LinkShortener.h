// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Asking the link-shortening service for the short form of a long link.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Shared/http/HttpTransport.h"
#include "Shared/service/UrlEncode.h"

namespace api {

// GET on the shortener address with the long link (through UrlEncode), the shortener login and key,
// without credentials. S_OK with the short link in out (size characters, terminator included);
// E_INVALIDARG without a link or a buffer; E_FAIL for an empty reply or one without "<shortUrl>";
// the encoder's or the transport's code; E_INSUFFICIENT_BUFFER when the short link does not fit
// (out then holds it cut to fit).
HRESULT ShortenLink(HttpTransport& transport, OptionalText longLink, char16_t* out,
                    std::int32_t size);

// The short link in a shortening reply: what follows the first "<shortUrl>" up to the next "<",
// or the empty text when no "<" follows. Empty when the reply has no "<shortUrl>".
std::optional<std::u16string> ShortLinkInReply(std::u16string_view reply);

}  // namespace api
