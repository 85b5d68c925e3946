// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shared/http/ErrorText.h"

#include <algorithm>
#include <memory>

#include "Platform/xml/ContentHandler.h"
#include "Platform/xml/SaxReader.h"

namespace {

// Longest error text kept; a server's refusal is one sentence, anything longer is cut.
constexpr std::size_t kMaxErrorText = 500;

// Collects the character data of <error> directly under the root <hash>.
class ErrorHandler : public sax::ContentHandler {
 public:
  HRESULT startDocument() override { return S_OK; }
  HRESULT endDocument() override { return S_OK; }
  HRESULT startElement(std::u16string_view localName) override {
    ++depth_;
    if (depth_ == 1) rootIsHash_ = localName == u"hash";
    inError_ = depth_ == 2 && rootIsHash_ && localName == u"error" && !seen_;
    return inError_ ? S_OK : S_FALSE;
  }
  HRESULT endElement(std::u16string_view) override {
    if (inError_) seen_ = true;
    inError_ = false;
    --depth_;
    return S_OK;
  }
  HRESULT characters(const char16_t* chars, std::size_t count) override {
    if (inError_ && text_.size() < kMaxErrorText) {
      text_.append(chars, std::min(count, kMaxErrorText - text_.size()));
    }
    return S_OK;
  }

  std::optional<std::u16string> text() const {
    constexpr std::u16string_view kSpace = u" \t\r\n";
    const std::size_t first = text_.find_first_not_of(kSpace);
    if (!seen_ || first == std::u16string::npos) return std::nullopt;
    return text_.substr(first, text_.find_last_not_of(kSpace) - first + 1);
  }

 private:
  int depth_ = 0;
  bool rootIsHash_ = false;
  bool inError_ = false;
  bool seen_ = false;
  std::u16string text_;
};

}  // namespace

std::optional<std::u16string> ParseErrorText(std::string_view document) {
  const std::unique_ptr<sax::SaxReader> reader = sax::SaxReader::create();
  ErrorHandler handler;
  if (!reader || FAILED(reader->setContentHandler(&handler)) ||
      FAILED(reader->parseBuffer(document.data(), document.size()))) {
    return std::nullopt;
  }
  return handler.text();
}
