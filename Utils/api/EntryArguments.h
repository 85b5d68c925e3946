// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The entries' text arguments as the library's operations take them: a NUL-terminated UTF-16
// string owned by the caller, or no text when the caller passed null.
#include <optional>
#include <string_view>

namespace api {

inline std::optional<std::u16string_view> textArgument(const char16_t* text) {
  if (!text) return std::nullopt;
  return std::u16string_view(text);
}

}  // namespace api
