// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/net/SiteConfig.h"

#include <charconv>
#include <string>

#include "Platform/xml/ElementText.h"

namespace {

// More than any server sets; a larger number is a damaged answer rather than a limit.
constexpr std::int32_t kLargestLimit = 1000000;

}  // namespace

std::optional<std::int32_t> ParseSiteTextLimit(std::string_view document) {
  const std::optional<std::u16string> text =
      sax::ElementTextAt(document, {u"config", u"site", u"textlimit"});
  if (!text) return std::nullopt;
  std::string digits;
  for (char16_t c : *text) {
    if (c == u' ' || c == u'\n' || c == u'\r' || c == u'\t') continue;
    if (c < u'0' || c > u'9') return std::nullopt;
    digits.push_back(static_cast<char>(c));
  }
  std::int32_t value = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() ||
      value > kLargestLimit) {
    return std::nullopt;
  }
  return value;
}

bool ParseSiteUploads(std::string_view document) {
  const std::optional<std::u16string> text =
      sax::ElementTextAt(document, {u"config", u"attachments", u"uploads"}, 16);
  return text == u"true";
}
