// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Base of every class that reads a service answer: the records, the stores and the lists. A reader
// calls its notifications while it parses a document into it; the base does nothing with any of
// them, so a record that is filled by its store's handler inherits them as they are.
//
// A subclass that reads answers overrides the notifications it needs (startDocument, endDocument,
// startElement, endElement, characters) and keeps elementCode_ current for its own use.
// A subclass may not override: parseFile, parseBuffer, the reference-count trio.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "Exe/timeline/ElementCode.h"
#include "Platform/base/Result.h"
#include "Platform/xml/ContentHandler.h"

namespace sax {
class SaxReader;
}

class XmlContentHandler : public sax::ContentHandler {
 public:
  // The identities queryInterface answers.
  enum class InterfaceId : std::int32_t { Unknown = 0, ContentHandler = 1 };
  static constexpr HRESULT kNoInterface = static_cast<HRESULT>(0x80004002u);

  XmlContentHandler();
  ~XmlContentHandler() override;
  XmlContentHandler(const XmlContentHandler&) = delete;
  XmlContentHandler& operator=(const XmlContentHandler&) = delete;

  // The count only mirrors how many holders the reader side claims; every handler is owned by its
  // store, list or stack frame, so release never destroys the object.
  virtual HRESULT queryInterface(InterfaceId id, void** object);
  virtual std::int32_t addRef();
  virtual std::int32_t release();

  HRESULT startDocument() override;
  HRESULT endDocument() override;
  HRESULT startElement(std::u16string_view localName) override;
  HRESULT endElement(std::u16string_view localName) override;
  HRESULT characters(const char16_t* chars, std::size_t count) override;

  // Parses a local file into this handler. The reader is made on the first parse and kept for the
  // later ones; failing to make it is E_OUTOFMEMORY. The result is the reader's: E_FAIL for a file
  // that cannot be read or is not well-formed, or the code of the notification that failed.
  HRESULT parseFile(std::u16string_view path);
  // The same for an answer held in memory.
  HRESULT parseBuffer(const void* data, std::size_t size);

 protected:
  // The code of the element whose character data is being received; None when there is none.
  ElementCode elementCode_ = ElementCode::None;

 private:
  HRESULT prepareReader();

  std::unique_ptr<sax::SaxReader> reader_;
  std::int32_t referenceCount_ = 0;
};
