// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The library's write entries: each makes its own transport for the one call, sets the caller's
// credentials on it, runs one write request and releases the transport before it returns, so no
// credentials or connection outlive the call. Results are those of setCredentials (E_INVALIDARG
// for a missing name or password, E_FAIL for an empty one) or of the request.
#include <cstdint>

#include "Platform/base/Result.h"

namespace api {

HRESULT SetFriendship(const char16_t* userName, const char16_t* password, const char16_t* other,
                      std::int32_t follow);
HRESULT SetFavorite(const char16_t* userName, const char16_t* password, const char16_t* statusId,
                    std::int32_t mark);
HRESULT DestroyStatus(const char16_t* userName, const char16_t* password, const char16_t* statusId);
HRESULT DestroyDirectMessage(const char16_t* userName, const char16_t* password,
                             const char16_t* messageId);
// The error text of the server's refusal of this thread's last write entry, as the entry table
// describes it; a text longer than the buffer is cut to fit (E_INSUFFICIENT_BUFFER).
HRESULT LastServerError(char16_t* buffer, std::int32_t size);

}  // namespace api
