// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shared/http/ErrorText.h"

#include "Platform/xml/ElementText.h"

namespace {

// Longest error text kept; a server's refusal is one sentence, anything longer is cut.
constexpr std::size_t kMaxErrorText = 500;

}  // namespace

std::optional<std::u16string> ParseErrorText(std::string_view document) {
  const std::optional<std::u16string> text =
      sax::ElementTextAt(document, {u"hash", u"error"}, kMaxErrorText);
  constexpr std::u16string_view kSpace = u" \t\r\n";
  const std::size_t first = text ? text->find_first_not_of(kSpace) : std::u16string::npos;
  if (first == std::u16string::npos) return std::nullopt;
  return text->substr(first, text->find_last_not_of(kSpace) - first + 1);
}
