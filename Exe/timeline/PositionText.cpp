// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/timeline/PositionText.h"

#include <charconv>
#include <string>

#include "Platform/base/Text.h"

namespace {

// A decimal number, as written: optional sign, digits, at most one full stop.
std::optional<double> decimal(std::string_view text) {
  if (text.empty() || text.size() > 24) return std::nullopt;
  std::size_t digits = 0;
  std::size_t stops = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      ++digits;
    } else if (c == '.') {
      ++stops;
    } else if (!(c == '-' && i == 0)) {
      return std::nullopt;
    }
  }
  if (digits == 0 || stops > 1) return std::nullopt;
  return std::stod(std::string(text));
}

// The number without its sign, as it was written, followed by the hemisphere's letter.
std::string coordinate(std::string_view written, char positive, char negative) {
  const bool south = written.front() == '-';
  if (south) written.remove_prefix(1);
  return std::string(written) + "\xC2\xB0 " + (south ? negative : positive);
}

}  // namespace

std::optional<std::u16string> PositionText(std::u16string_view location) {
  std::string text = text::toUtf8(location);
  // What comes before the numbers: a client's name and a colon, then spaces.
  const std::size_t colon = text.rfind(':');
  if (colon != std::string::npos) text = text.substr(colon + 1);
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  const std::size_t comma = text.find(',');
  if (comma == std::string::npos) return std::nullopt;
  std::string_view latitude = std::string_view(text).substr(0, comma);
  std::string_view longitude = std::string_view(text).substr(comma + 1);
  while (!longitude.empty() && longitude.front() == ' ') longitude.remove_prefix(1);
  const std::optional<double> lat = decimal(latitude);
  const std::optional<double> lon = decimal(longitude);
  if (!lat || !lon || *lat < -90 || *lat > 90 || *lon < -180 || *lon > 180) return std::nullopt;
  return text::fromUtf8(coordinate(latitude, 'N', 'S') + ", " + coordinate(longitude, 'E', 'W'));
}
