// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A streaming (SAX) XML reader. It decodes the document by its own encoding declaration (UTF-8,
// UTF-16, ISO-8859-1, US-ASCII), hands local names and UTF-16 character data to a content handler,
// never loads external entities or an external DTD, and keeps the parser's guard against entity
// expansion bombs. Prefixes are not resolved: a document may use a prefix it never declares.
//
// One reader parses one document at a time and is reused for the next; its buffers stay allocated
// between documents, so a parse allocates nothing per notification once they have grown.
#include <cstddef>
#include <memory>
#include <string_view>

#include "Platform/base/Result.h"
#include "Platform/xml/ContentHandler.h"

namespace sax {

class SaxReader {
 public:
  // Character data of one run is joined up to this many UTF-16 units before it is delivered.
  static constexpr std::size_t kJoinLimit = 64 * 1024;

  // Null when the underlying parser cannot be created.
  static std::unique_ptr<SaxReader> create();
  ~SaxReader();
  SaxReader(const SaxReader&) = delete;
  SaxReader& operator=(const SaxReader&) = delete;

  // The handler is borrowed and must outlive every parse it is used for. Null: E_INVALIDARG.
  HRESULT setContentHandler(ContentHandler* handler);

  // Reads the file in chunks; the document is never held in memory as a whole. A file that cannot
  // be opened or read, or that is not well-formed, gives E_FAIL; a failing notification gives its
  // own code. Notifications up to the fault have been delivered either way.
  HRESULT parseFile(std::u16string_view path);
  // The same for a document held in memory.
  HRESULT parseBuffer(const void* data, std::size_t size);

  // The same, fed piece by piece: begin, any number of pieces, finish. Once a call has failed the
  // later ones return that failure until the next begin.
  HRESULT beginParse();
  HRESULT parsePiece(const void* data, std::size_t size);
  HRESULT finishParse();

 private:
  struct State;
  explicit SaxReader(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace sax
