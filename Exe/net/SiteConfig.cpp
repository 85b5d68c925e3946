// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/net/SiteConfig.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <memory>
#include <string>
#include <vector>

#include "Platform/xml/ContentHandler.h"
#include "Platform/xml/SaxReader.h"

namespace {

constexpr std::array<std::u16string_view, 3> kLimitPath = {u"config", u"site", u"textlimit"};
// More than any server sets; a larger number is a damaged answer rather than a limit.
constexpr std::int32_t kLargestLimit = 1000000;

// Collects the character data of the one element at kLimitPath.
class TextLimitHandler : public sax::ContentHandler {
 public:
  HRESULT startDocument() override { return S_OK; }
  HRESULT endDocument() override { return S_OK; }
  HRESULT startElement(std::u16string_view localName) override {
    path_.emplace_back(localName);
    return atLimit() ? S_OK : S_FALSE;
  }
  HRESULT endElement(std::u16string_view) override {
    if (atLimit()) seen_ = true;
    if (!path_.empty()) path_.pop_back();
    return S_OK;
  }
  HRESULT characters(const char16_t* chars, std::size_t count) override {
    if (atLimit() && !seen_) text_.append(chars, count);
    return S_OK;
  }

  std::optional<std::int32_t> limit() const {
    if (!seen_) return std::nullopt;
    std::string digits;
    for (char16_t c : text_) {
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

 private:
  bool atLimit() const {
    return path_.size() == kLimitPath.size() &&
           std::equal(path_.begin(), path_.end(), kLimitPath.begin());
  }

  std::vector<std::u16string> path_;
  std::u16string text_;
  bool seen_ = false;  // the first such element counts
};

}  // namespace

std::optional<std::int32_t> ParseSiteTextLimit(std::string_view document) {
  std::unique_ptr<sax::SaxReader> reader = sax::SaxReader::create();
  if (!reader) return std::nullopt;
  TextLimitHandler handler;
  if (FAILED(reader->setContentHandler(&handler))) return std::nullopt;
  if (FAILED(reader->parseBuffer(document.data(), document.size()))) return std::nullopt;
  return handler.limit();
}
