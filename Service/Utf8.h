// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorbit::service {

// The longest status or direct message text, in characters.
inline constexpr size_t kMaxTextLength = 140;

namespace utf8 {

// Replaces every byte sequence that is not UTF-8 by U+FFFD and drops the control characters that
// XML 1.0 cannot carry, so that whatever a client sends can be answered as well-formed XML.
std::string sanitize(std::string_view text);

// Number of characters (code points) of valid UTF-8 text.
size_t length(std::string_view text);

// The text cut to at most `limit` characters; a cut text ends in " ..." within the limit.
std::string shortenTo(const std::string& text, size_t limit);

}  // namespace utf8
}  // namespace quorbit::service
