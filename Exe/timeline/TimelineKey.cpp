// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/timeline/TimelineKey.h"

#include <cstdint>

#include "Platform/base/Text.h"

namespace {

bool isSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

bool isAsciiAlnum(unsigned char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// FNV-1a: a short, stable stand-in for a long key in a file name.
std::uint64_t keyHash(std::string_view bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : bytes) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

void appendHex(std::u16string& out, std::uint64_t value, int digits) {
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) out += kDigits[(value >> shift) & 0xF];
}

}  // namespace

std::optional<std::u16string> TimelineKeyOf(TimelineKind kind, std::u16string_view typed) {
  if (!hasTimelineKey(kind)) return std::nullopt;
  while (!typed.empty() && isSpace(typed.front())) typed.remove_prefix(1);
  while (!typed.empty() && isSpace(typed.back())) typed.remove_suffix(1);
  const char16_t mark = kind == TimelineKind::Tag ? u'#' : kind == TimelineKind::Group ? u'!' : 0;
  if (mark && !typed.empty() && typed.front() == mark) typed.remove_prefix(1);
  if (typed.empty() || typed.size() > kMaxTimelineKey) return std::nullopt;
  for (char16_t c : typed) {
    if (c < 0x20 || c == 0x7F) return std::nullopt;
    if (mark && isSpace(c)) return std::nullopt;
  }
  return std::u16string(typed);
}

std::u16string EncodedTimelineKey(std::u16string_view key, std::size_t maxChars) {
  const std::string bytes = text::toUtf8(key);
  std::u16string out;
  for (unsigned char c : bytes) {
    if (isAsciiAlnum(c)) {
      out += static_cast<char16_t>(c);
    } else {
      out += u'%';
      appendHex(out, c, 2);
    }
  }
  constexpr std::size_t kHashPart = 17;  // "~" and 16 digits
  if (out.size() <= maxChars || maxChars <= kHashPart) return out.size() <= maxChars ? out : u"";
  std::size_t keep = maxChars - kHashPart;
  // A cut never splits a "%XX".
  if (const std::size_t escape = out.rfind(u'%', keep);
      escape != std::u16string::npos && escape + 3 > keep) {
    keep = escape;
  }
  out.resize(keep);
  out += u'~';
  appendHex(out, keyHash(bytes), 16);
  return out;
}
