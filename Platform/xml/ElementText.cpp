// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/xml/ElementText.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "Platform/xml/ContentHandler.h"
#include "Platform/xml/SaxReader.h"

namespace sax {
namespace {

// Collects the character data of the first element whose path from the root is the one wanted.
class ElementTextHandler : public ContentHandler {
 public:
  ElementTextHandler(std::initializer_list<std::u16string_view> path, std::size_t maxChars)
      : wanted_(path), maxChars_(maxChars) {}

  HRESULT startDocument() override { return S_OK; }
  HRESULT endDocument() override { return S_OK; }
  HRESULT startElement(std::u16string_view localName) override {
    path_.emplace_back(localName);
    return atWanted() ? S_OK : S_FALSE;  // the text of any other element is not even decoded
  }
  HRESULT endElement(std::u16string_view) override {
    if (atWanted()) seen_ = true;
    if (!path_.empty()) path_.pop_back();
    return S_OK;
  }
  HRESULT characters(const char16_t* chars, std::size_t count) override {
    if (atWanted() && !seen_ && text_.size() < maxChars_) {
      text_.append(chars, std::min(count, maxChars_ - text_.size()));
    }
    return S_OK;
  }

  std::optional<std::u16string> text() const {
    return seen_ ? std::optional<std::u16string>(text_) : std::nullopt;
  }

 private:
  bool atWanted() const {
    return path_.size() == wanted_.size() &&
           std::equal(path_.begin(), path_.end(), wanted_.begin());
  }

  const std::vector<std::u16string_view> wanted_;
  const std::size_t maxChars_;
  std::vector<std::u16string> path_;
  std::u16string text_;
  bool seen_ = false;  // the first such element counts
};

}  // namespace

std::optional<std::u16string> ElementTextAt(std::string_view document,
                                            std::initializer_list<std::u16string_view> path,
                                            std::size_t maxChars) {
  const std::unique_ptr<SaxReader> reader = SaxReader::create();
  ElementTextHandler handler(path, maxChars);
  if (!reader || FAILED(reader->setContentHandler(&handler)) ||
      FAILED(reader->parseBuffer(document.data(), document.size()))) {
    return std::nullopt;
  }
  return handler.text();
}

}  // namespace sax
