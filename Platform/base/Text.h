// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// UTF-16 text helpers. The system's text is UTF-16 (std::u16string); conversion to UTF-8 happens at
// the Platform/ boundary. The "ANSI code page" is ISO-8859-1, so bytes and their
// one-character-per-byte text convert both ways without loss.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

namespace text {

// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string toUtf8(std::u16string_view s);
// UTF-8 to UTF-16; an invalid sequence becomes U+FFFD per maximal subpart.
std::u16string fromUtf8(std::string_view s);
// Appends the UTF-16 form of UTF-8 bytes to out (no allocation when out has room).
void appendUtf8(std::u16string& out, std::string_view s);

// The 8-bit default code page (ISO-8859-1): one byte is one character.
std::u16string fromLatin1(std::string_view s);
void appendLatin1(std::u16string& out, std::string_view s);
// Characters above U+00FF become '?'.
std::string toLatin1(std::u16string_view s);

// An argument of format(): a string for "%s", an integer for "%d".
using FormatArg = std::variant<std::u16string_view, std::int64_t>;

// printf-style formatting limited to what the resource strings use: "%s", "%d" (also "%i", "%u",
// "%ld"), and "%%". Arguments are taken in order; a placeholder without an argument, or one of the
// wrong kind, makes the call fail (returns false and leaves out empty).
bool format(std::u16string& out, std::u16string_view fmt, std::initializer_list<FormatArg> args);
// Convenience form: the formatted text, or an empty string when formatting fails.
std::u16string formatted(std::u16string_view fmt, std::initializer_list<FormatArg> args);

// Replaces every occurrence of from (non-empty) in s with to, scanning left to right.
void replaceAll(std::u16string& s, std::u16string_view from, std::u16string_view to);
bool contains(std::u16string_view s, std::u16string_view part);

// Case-insensitive comparison under the invariant locale (simple case folding of Latin letters,
// Latin-1, Greek and Cyrillic); used for screen names.
bool equalsIgnoreCase(std::u16string_view a, std::u16string_view b);
char16_t toLowerInvariant(char16_t c);

// Decimal value with the system's rule: leading white space skipped, optional sign, digits up to
// the first other character, no digits give 0, values beyond 32 bits saturate.
std::int32_t parseDecimal(std::u16string_view s);

}  // namespace text
