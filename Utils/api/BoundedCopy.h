// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Copying a text into a caller's buffer of a fixed number of characters, always terminated.
#include <cstdint>
#include <string_view>

#include "Platform/base/Result.h"

namespace api {

// The code of a copy that did not fit; the destination then holds the text cut to fit.
inline constexpr HRESULT E_INSUFFICIENT_BUFFER = static_cast<HRESULT>(0x8007007Au);

// S_OK when text and its terminator fit destChars; E_INSUFFICIENT_BUFFER after a cut copy;
// E_INVALIDARG for no destination or a size below 1 (nothing is written then).
HRESULT copyBounded(char16_t* dest, std::int32_t destChars, std::u16string_view text);

}  // namespace api
