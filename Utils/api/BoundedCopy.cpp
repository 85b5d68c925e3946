// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utils/api/BoundedCopy.h"

#include <algorithm>

namespace api {

HRESULT copyBounded(char16_t* dest, std::int32_t destChars, std::u16string_view text) {
  if (!dest || destChars < 1) return E_INVALIDARG;
  // One place is kept for the null: with destChars 4, "hello" becomes "hel" and the call fails.
  const std::size_t room = static_cast<std::size_t>(destChars) - 1;
  const std::size_t count = std::min(room, text.size());
  std::copy_n(text.data(), count, dest);
  dest[count] = u'\0';
  return count == text.size() ? S_OK : E_INSUFFICIENT_BUFFER;
}

}  // namespace api
