// SPDX-License-Identifier: GPL-3.0-or-later
#include "Text.h"

#include <climits>

namespace text {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Each continuation byte takes six bits: U+20AC becomes E2 82 AC. A surrogate is not rejected
// here, so toUtf8 replaces unpaired ones before calling.
void appendCodePoint(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

bool isHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool isLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Length of the sequence that a lead byte announces, 0 for a byte that cannot lead.
int sequenceLength(unsigned char b) {
  if (b < 0x80) return 1;
  // C0 and C1 could only start overlong forms, and F5 upwards would pass U+10FFFF; they give 0, as
  // the continuation bytes 80 to BF do.
  if (b >= 0xC2 && b <= 0xDF) return 2;
  if (b >= 0xE0 && b <= 0xEF) return 3;
  if (b >= 0xF0 && b <= 0xF4) return 4;
  return 0;
}

// Whether the second byte of a sequence is in range for its lead byte (rules out overlong forms,
// surrogates and values above U+10FFFF).
bool secondByteValid(unsigned char lead, unsigned char b) {
  if (lead == 0xE0) return b >= 0xA0 && b <= 0xBF;
  if (lead == 0xED) return b >= 0x80 && b <= 0x9F;
  if (lead == 0xF0) return b >= 0x90 && b <= 0xBF;
  if (lead == 0xF4) return b >= 0x80 && b <= 0x8F;
  return b >= 0x80 && b <= 0xBF;
}

// Above U+FFFF the value is split into two ten-bit halves: U+1F600 less 0x10000 is 0xF600, whose
// halves 0x3D and 0x200 give D83D DE00.
void appendUnit(std::u16string& out, char32_t cp) {
  if (cp < 0x10000) {
    out.push_back(static_cast<char16_t>(cp));
  } else {
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  }
}

}  // namespace

std::string toUtf8(std::u16string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    char16_t c = s[i];
    if (isHigh(c) && i + 1 < s.size() && isLow(s[i + 1])) {
      char32_t cp = 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      appendCodePoint(out, cp);
      // The low surrogate is already part of cp.
      ++i;
    } else if (isHigh(c) || isLow(c)) {
      appendCodePoint(out, kReplacement);
    } else {
      appendCodePoint(out, c);
    }
  }
  return out;
}

void appendUtf8(std::u16string& out, std::string_view s) {
  size_t i = 0;
  const size_t n = s.size();
  while (i < n) {
    unsigned char lead = static_cast<unsigned char>(s[i]);
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    }
    int len = sequenceLength(lead);
    if (len == 0) {
      out.push_back(kReplacement);
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload: for length 3 it is 0xFF >> 4 = 0x0F, so E2 gives 2,
    // and the bytes 82 AC then make it 0x82 and 0x20AC.
    char32_t cp = lead & (0xFF >> (len + 1));
    int k = 1;
    for (; k < len && i + k < n; ++k) {
      unsigned char b = static_cast<unsigned char>(s[i + k]);
      bool ok = (k == 1) ? secondByteValid(lead, b) : (b >= 0x80 && b <= 0xBF);
      if (!ok) break;
      cp = (cp << 6) | (b & 0x3F);
    }
    // k counts the bytes accepted so far, so the byte that broke the sequence is looked at again
    // as a lead: E2 82 41 gives U+FFFD and then "A". Input that ends inside a sequence also comes
    // here.
    if (k < len) {
      out.push_back(kReplacement);  // maximal subpart replaced once
      i += k;
      continue;
    }
    appendUnit(out, cp);
    i += len;
  }
}

std::u16string fromUtf8(std::string_view s) {
  std::u16string out;
  out.reserve(s.size());
  appendUtf8(out, s);
  return out;
}

void appendLatin1(std::u16string& out, std::string_view s) {
  // Without the cast a signed char would be sign-extended, and E9 would become U+FFE9 instead of
  // U+00E9.
  for (char c : s) out.push_back(static_cast<unsigned char>(c));
}

std::u16string fromLatin1(std::string_view s) {
  std::u16string out;
  appendLatin1(out, s);
  return out;
}

std::string toLatin1(std::u16string_view s) {
  std::string out;
  out.reserve(s.size());
  for (char16_t c : s) out.push_back(c <= 0xFF ? static_cast<char>(c) : '?');
  return out;
}

// Neither fmt nor a string argument may view out, which is emptied before they are read. Arguments
// left over at the end are ignored.
bool format(std::u16string& out, std::u16string_view fmt, std::initializer_list<FormatArg> args) {
  out.clear();
  auto next = args.begin();
  for (size_t i = 0; i < fmt.size(); ++i) {
    char16_t c = fmt[i];
    if (c != u'%') {
      out.push_back(c);
      continue;
    }
    if (i + 1 >= fmt.size()) {
      out.clear();
      return false;
    }
    char16_t spec = fmt[++i];
    if (spec == u'%') {
      out.push_back(u'%');
      continue;
    }
    // One "l" is skipped, so "%ld" acts as "%d"; a second one is taken as the specifier and fails.
    if (spec == u'l' && i + 1 < fmt.size()) spec = fmt[++i];
    if (next == args.end()) {
      out.clear();
      return false;
    }
    const FormatArg& arg = *next++;
    if (spec == u's' && std::holds_alternative<std::u16string_view>(arg)) {
      out.append(std::get<std::u16string_view>(arg));
    } else if ((spec == u'd' || spec == u'i' || spec == u'u') &&
               std::holds_alternative<std::int64_t>(arg)) {
      std::string digits = std::to_string(std::get<std::int64_t>(arg));
      appendLatin1(out, digits);
    } else {
      out.clear();
      return false;
    }
  }
  return true;
}

std::u16string formatted(std::u16string_view fmt, std::initializer_list<FormatArg> args) {
  std::u16string out;
  format(out, fmt, args);
  return out;
}

void replaceAll(std::u16string& s, std::u16string_view from, std::u16string_view to) {
  // An empty from would be found at start again and again, and the loop below would not end.
  if (from.empty()) return;
  size_t pos = s.find(from);
  if (pos == std::u16string::npos) return;
  // The result is built apart from s, so inserted text is not searched again: replacing "a" by
  // "aa" in "aba" gives "aabaa".
  std::u16string out;
  out.reserve(s.size());
  size_t start = 0;
  while (pos != std::u16string::npos) {
    out.append(s, start, pos - start);
    out.append(to);
    start = pos + from.size();
    pos = s.find(from, start);
  }
  out.append(s, start, std::u16string::npos);
  s.swap(out);
}

bool contains(std::u16string_view s, std::u16string_view part) {
  return s.find(part) != std::u16string_view::npos;
}

char16_t toLowerInvariant(char16_t c) {
  if (c >= u'A' && c <= u'Z') return c + 32;
  if (c < 0xC0) return c;
  // U+00D7 is the multiplication sign, which lies among the capitals but has no lower case.
  if ((c >= 0xC0 && c <= 0xDE && c != 0xD7)) return c + 32;       // Latin-1
  if (c >= 0x100 && c <= 0x137) return (c % 2 == 0) ? c + 1 : c;  // Latin Extended-A pairs
  if (c >= 0x391 && c <= 0x3AB && c != 0x3A2) return c + 32;      // Greek
  if (c >= 0x410 && c <= 0x42F) return c + 32;                    // Cyrillic
  // These capitals lie 80 below their small letters: U+0401 becomes U+0451.
  if (c >= 0x400 && c <= 0x40F) return c + 80;
  return c;
}

bool equalsIgnoreCase(std::u16string_view a, std::u16string_view b) {
  // Folding maps one unit to one unit, so texts of different lengths cannot match.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (toLowerInvariant(a[i]) != toLowerInvariant(b[i])) return false;
  }
  return true;
}

std::int32_t parseDecimal(std::u16string_view s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == u' ' || (s[i] >= u'\t' && s[i] <= u'\r'))) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) negative = s[i++] == u'-';
  std::int64_t value = 0;
  for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i) {
    value = value * 10 + (s[i] - u'0');
    // Clamping at every digit keeps value from overflowing however long the number is. The limit
    // is one above INT32_MAX so that "-2147483648" still comes out exactly; without the sign it is
    // cut to 2147483647 below.
    if (value > static_cast<std::int64_t>(INT32_MAX) + 1)
      value = static_cast<std::int64_t>(INT32_MAX) + 1;
  }
  if (negative) value = -value;
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<std::int32_t>(value);
}

}  // namespace text
