// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shared/files/HexName.h"

#include <cstdint>
#include <cstdio>

#include "Platform/base/Text.h"

namespace files {

std::string hexOf(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char c : bytes) {
    out.push_back(kDigits[c >> 4]);
    out.push_back(kDigits[c & 0xF]);
  }
  return out;
}

std::string hexName(std::u16string_view text, std::size_t maxHex) {
  std::string encoded = hexOf(text::toUtf8(text));
  if (encoded.size() <= maxHex) return encoded;
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (char c : encoded) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "h%016llx", static_cast<unsigned long long>(hash));
  return buffer;
}

}  // namespace files
