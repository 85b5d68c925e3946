// SPDX-License-Identifier: GPL-3.0-or-later
#include "Service/Utf8.h"

namespace quorbit::service::utf8 {
namespace {

// Length of the sequence that starts at `i`, or 0 when it is not valid UTF-8.
size_t sequenceLength(std::string_view s, size_t i, char32_t& cp) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  size_t n;
  if (c < 0x80) {
    cp = c;
    return 1;
  }
  // C0 and C1 could only start overlong forms, so they are left out here and the overlong check
  // below needs no two-byte case.
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
    cp = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    cp = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    cp = c & 0x07;
  } else {
    return 0;
  }
  if (i + n > s.size()) return 0;
  for (size_t k = 1; k < n; ++k) {
    unsigned char t = static_cast<unsigned char>(s[i + k]);
    if ((t & 0xC0) != 0x80) return 0;
    // Each trailing byte adds six bits: C3 A9 gives 3, then 3 * 64 + 41 = 233, which is U+00E9.
    cp = (cp << 6) | (t & 0x3F);
  }
  bool overlong = (n == 3 && cp < 0x800) || (n == 4 && cp < 0x10000);
  bool surrogate = cp >= 0xD800 && cp <= 0xDFFF;
  if (overlong || surrogate || cp > 0x10FFFF) return 0;
  return n;
}

bool allowedInXml(char32_t cp) {
  if (cp < 0x20) return cp == 0x09 || cp == 0x0A || cp == 0x0D;
  return cp != 0xFFFE && cp != 0xFFFF;
}

}  // namespace

std::string sanitize(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    char32_t cp = 0;
    size_t n = sequenceLength(text, i, cp);
    if (n == 0) {
      out += "\xEF\xBF\xBD";
      // Skipping a single byte lets decoding resume at the next lead byte; a cut-off E2 82 at the
      // end yields two replacements.
      ++i;
      continue;
    }
    if (allowedInXml(cp)) out.append(text.substr(i, n));
    i += n;
  }
  return out;
}

size_t length(std::string_view text) {
  size_t count = 0;
  for (unsigned char c : text) {
    if ((c & 0xC0) != 0x80) ++count;
  }
  return count;
}

std::string shortenTo(const std::string& text, size_t limit) {
  if (length(text) <= limit) return text;
  static const std::string ellipsis = " ...";
  size_t keep = limit - ellipsis.size();
  size_t count = 0;
  size_t i = 0;
  for (; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      // Stopping on a lead byte keeps sequences whole: with limit 140, keep is 136 and the 137th
      // character ends the copy.
      if (count == keep) break;
      ++count;
    }
  }
  return text.substr(0, i) + ellipsis;
}

}  // namespace quorbit::service::utf8
