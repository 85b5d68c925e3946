// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/xml/ElementText.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "Platform/xml/ContentHandler.h"
#include "Platform/xml/SaxReader.h"

namespace sax {
namespace {

// Collects the character data of the elements whose path from the root is the one wanted: the
// first of them, or every one of them in document order.
class ElementTextHandler : public ContentHandler {
 public:
  ElementTextHandler(std::initializer_list<std::u16string_view> path, std::size_t maxChars,
                     bool every)
      : wanted_(path), maxChars_(maxChars), every_(every) {}

  HRESULT startDocument() override { return S_OK; }
  HRESULT endDocument() override { return S_OK; }
  HRESULT startElement(std::u16string_view localName) override {
    path_.emplace_back(localName);
    return atWanted() ? S_OK : S_FALSE;  // the text of any other element is not even decoded
  }
  HRESULT endElement(std::u16string_view) override {
    if (atWanted()) {
      if (every_ || texts_.empty()) texts_.push_back(std::move(text_));
      text_.clear();
    }
    if (!path_.empty()) path_.pop_back();
    return S_OK;
  }
  HRESULT characters(const char16_t* chars, std::size_t count) override {
    if (atWanted() && (every_ || texts_.empty()) && text_.size() < maxChars_) {
      text_.append(chars, std::min(count, maxChars_ - text_.size()));
    }
    return S_OK;
  }

  std::vector<std::u16string>& texts() { return texts_; }

 private:
  bool atWanted() const {
    return path_.size() == wanted_.size() &&
           std::equal(path_.begin(), path_.end(), wanted_.begin());
  }

  const std::vector<std::u16string_view> wanted_;
  const std::size_t maxChars_;
  std::vector<std::u16string> path_;
  const bool every_;  // otherwise the first such element counts
  std::u16string text_;
  std::vector<std::u16string> texts_;
};

// The texts of the elements at path; none when the document is not well-formed.
std::optional<std::vector<std::u16string>> collect(std::string_view document,
                                                   std::initializer_list<std::u16string_view> path,
                                                   std::size_t maxChars, bool every) {
  const std::unique_ptr<SaxReader> reader = SaxReader::create();
  ElementTextHandler handler(path, maxChars, every);
  if (!reader || FAILED(reader->setContentHandler(&handler)) ||
      FAILED(reader->parseBuffer(document.data(), document.size()))) {
    return std::nullopt;
  }
  return std::move(handler.texts());
}

}  // namespace

std::optional<std::u16string> ElementTextAt(std::string_view document,
                                            std::initializer_list<std::u16string_view> path,
                                            std::size_t maxChars) {
  std::optional<std::vector<std::u16string>> texts = collect(document, path, maxChars, false);
  if (!texts || texts->empty()) return std::nullopt;
  return std::move(texts->front());
}

std::optional<std::vector<std::u16string>> ElementTextsAt(
    std::string_view document, std::initializer_list<std::u16string_view> path,
    std::size_t maxChars) {
  return collect(document, path, maxChars, true);
}

}  // namespace sax
