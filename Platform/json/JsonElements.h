// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A JSON answer read into the same content handler an XML answer goes to, so that one handler
// (with its checks) serves both forms. The document is handed over as the elements an XML
// document of the same shape would give:
//   the root value        an element named rootName
//   an item of the root   an element named itemName (when the root is an array)
//   a member "key": v     an element named key holding v
//   an item of an array   inside another value: an element named "item"
//   a string              its text, unescaped; a number its decimal text (integers exactly, also
//                         beyond 2^53); true/false as "true"/"false"; null an empty element
// A handler's S_FALSE from startElement keeps that element's text from it, as with the XML reader.
#include <cstdint>
#include <string_view>

#include "Platform/base/Result.h"
#include "Platform/xml/ContentHandler.h"

namespace json {

// Reads the file at path (at most maxBytes bytes) into handler. E_FAIL for a file that cannot be
// read, is longer, or is not one well-formed JSON document; otherwise the code of the first
// notification that failed, or S_OK. startDocument comes first, endDocument only after the whole
// document was read.
HRESULT parseFileAsElements(std::u16string_view path, sax::ContentHandler& handler,
                            std::u16string_view rootName, std::u16string_view itemName,
                            std::uint64_t maxBytes);
// The same for a document held in memory.
HRESULT parseBufferAsElements(std::string_view document, sax::ContentHandler& handler,
                              std::u16string_view rootName, std::u16string_view itemName);

}  // namespace json
