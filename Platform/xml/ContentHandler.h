// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a streaming XML reader tells the object that reads a document. The reader calls these on the
// thread that runs the parse, in document order; the first one that returns a failure code stops
// the parse and becomes its result.
#include <cstddef>
#include <string_view>

#include "Platform/base/Result.h"

namespace sax {

class ContentHandler {
 public:
  virtual ~ContentHandler() = default;

  virtual HRESULT startDocument() = 0;
  // Called only after the whole document was read and found well-formed.
  virtual HRESULT endDocument() = 0;
  // localName is the part of the element name after its prefix ("point" for "georss:point"). The
  // view is valid for the call only. Returning S_FALSE from either says that the run of character
  // data that follows, up to the next piece of markup, is not wanted: it is then not delivered.
  virtual HRESULT startElement(std::u16string_view localName) = 0;
  virtual HRESULT endElement(std::u16string_view localName) = 0;
  // One call per run of character data between two pieces of markup (entity and character
  // references and CDATA sections are joined into the run). Only a run longer than the reader's
  // join limit arrives in several calls. The buffer is valid for the call only.
  virtual HRESULT characters(const char16_t* chars, std::size_t count) = 0;
};

}  // namespace sax
