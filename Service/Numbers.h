// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Numbers read from the command line and from request parameters. Each reader takes the whole text
// or nothing: a text with anything after the number, or a number out of its range, gives none.
#include <optional>
#include <string>
#include <string_view>

namespace quorbit::service {

// A decimal whole number from low to high: an optional minus sign, then digits only (no plus sign,
// no blanks). None when the text is empty, holds anything else, lies outside [low, high] or does
// not fit an int.
std::optional<int> parseIntInRange(std::string_view text, int low, int high);

// Degrees of latitude (limit 90) or longitude (limit 180), as strtod reads them (a sign, a
// fraction, an exponent): at most 32 characters, finite, and of a size of at most limit.
std::optional<double> parseDegrees(const std::string& text, double limit);

}  // namespace quorbit::service
