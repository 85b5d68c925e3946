// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/xml/SaxReader.h"

#include <expat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "Platform/base/Text.h"

namespace sax {
namespace {

// Bytes read from a file per parser call.
constexpr std::size_t kReadChunk = 64 * 1024;

// Appends the UTF-16 form of UTF-8 that the parser has already validated, so no byte needs checking
// here. Each byte yields at most one unit; the string's spare capacity is used, once it has grown
// no allocation happens.
void appendParsedUtf8(std::u16string& out, const char* s, std::size_t n) {
  const std::size_t start = out.size();
  out.resize(start + n);
  char16_t* p = out.data() + start;
  const auto* b = reinterpret_cast<const unsigned char*>(s);
  const auto* end = b + n;
  while (b < end) {
    const unsigned char c = *b;
    if (c < 0x80) {
      *p++ = c;
      ++b;
    } else if (c < 0xE0) {
      *p++ = static_cast<char16_t>(((c & 0x1F) << 6) | (b[1] & 0x3F));
      b += 2;
    } else if (c < 0xF0) {
      *p++ = static_cast<char16_t>(((c & 0x0F) << 12) | ((b[1] & 0x3F) << 6) | (b[2] & 0x3F));
      b += 3;
    } else {
      char32_t cp =
          ((c & 0x07) << 18) | ((b[1] & 0x3F) << 12) | ((b[2] & 0x3F) << 6) | (b[3] & 0x3F);
      cp -= 0x10000;
      *p++ = static_cast<char16_t>(0xD800 + (cp >> 10));
      *p++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
      b += 4;
    }
  }
  out.resize(static_cast<std::size_t>(p - out.data()));
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

struct SaxReader::State {
  XML_Parser parser = nullptr;
  ContentHandler* handler = nullptr;
  HRESULT result = S_OK;  // the first failure of the parse in progress
  bool started = false;   // a parse is under way: beginParse ran, finishParse has not
  bool inside = false;    // the parser or a notification is running: no new call may start
  bool skipText = false;  // the handler wants no character data up to the next markup
  std::u16string text;    // character data of the current run, not yet delivered
  // The local names of the open elements by depth: an end tag repeats its start tag's name, so the
  // end is delivered from here without decoding it again. The strings keep their capacity.
  std::vector<std::u16string> names;
  std::size_t depth = 0;

  ~State() {
    if (parser) XML_ParserFree(parser);
  }

  void configure() {
    XML_SetUserData(parser, this);
    XML_SetElementHandler(parser, &State::onStart, &State::onEnd);
    XML_SetCharacterDataHandler(parser, &State::onCharacters);
    XML_SetProcessingInstructionHandler(parser, &State::onMarkup);
    // Neither the external DTD subset nor external parameter entities are ever read, and a
    // reference to an external general entity fails the parse instead of loading anything.
    XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
    XML_SetExternalEntityRefHandler(parser, &State::refuseExternalEntity);
  }

  void fail(HRESULT hr) {
    if (SUCCEEDED(result)) result = hr;
    XML_StopParser(parser, XML_FALSE);
  }

  // Runs one step that may call the handler or grow a buffer. Nothing may unwind through the
  // parser's C frames, so an exception becomes the parse's failure.
  template <typename Step>
  void guarded(Step&& step) {
    if (FAILED(result)) return;
    HRESULT hr;
    try {
      hr = step();
    } catch (const std::bad_alloc&) {
      hr = E_OUTOFMEMORY;
    } catch (...) {
      hr = E_FAIL;
    }
    if (FAILED(hr)) fail(hr);
  }

  HRESULT flushText() {
    if (text.empty()) return S_OK;
    HRESULT hr = handler->characters(text.data(), text.size());
    text.clear();
    return hr;
  }

  // Widens the local part (after the first colon) of a qualified name into out. The names of the
  // service's answers are plain ASCII; those widen without decoding.
  static void localNameOf(const char* qualifiedName, std::u16string& out) {
    const std::size_t length = std::strlen(qualifiedName);
    const char* end = qualifiedName + length;
    const auto* colon = static_cast<const char*>(std::memchr(qualifiedName, ':', length));
    const char* local = colon ? colon + 1 : qualifiedName;
    const std::size_t n = static_cast<std::size_t>(end - local);
    unsigned char high = 0;
    for (std::size_t i = 0; i < n; ++i) high |= static_cast<unsigned char>(local[i]);
    out.clear();
    if (high < 0x80) {
      out.resize(n);
      std::copy(local, end, out.begin());
    } else {
      appendParsedUtf8(out, local, n);
    }
  }

  // Handing over a name ends the run of text before it; the handler's S_FALSE says it wants no
  // text up to the next markup, which then is neither decoded nor delivered.
  HRESULT deliverStart(const char* qualifiedName) {
    HRESULT hr = flushText();
    if (FAILED(hr)) return hr;
    if (names.size() <= depth) names.resize(depth + 1);
    std::u16string& name = names[depth++];
    localNameOf(qualifiedName, name);
    hr = handler->startElement(name);
    skipText = hr == S_FALSE;
    return hr;
  }

  HRESULT deliverEnd() {
    HRESULT hr = flushText();
    if (FAILED(hr)) return hr;
    hr = handler->endElement(names[--depth]);
    skipText = hr == S_FALSE;
    return hr;
  }

  // Joins the run, delivering a full join buffer first; a UTF-8 sequence is never split.
  HRESULT addText(const char* s, std::size_t n) {
    if (skipText) return S_OK;
    while (n > 0) {
      std::size_t take = std::min(n, kJoinLimit - text.size());
      if (take < n) {
        while (take > 0 && (static_cast<unsigned char>(s[take]) & 0xC0) == 0x80) --take;
      }
      if (take == 0) {
        HRESULT hr = flushText();
        if (FAILED(hr)) return hr;
        continue;
      }
      appendParsedUtf8(text, s, take);
      s += take;
      n -= take;
    }
    return S_OK;
  }

  static void XMLCALL onStart(void* data, const XML_Char* qualifiedName, const XML_Char**) {
    auto* self = static_cast<State*>(data);
    self->guarded([&] { return self->deliverStart(qualifiedName); });
  }

  static void XMLCALL onEnd(void* data, const XML_Char*) {
    auto* self = static_cast<State*>(data);
    self->guarded([&] { return self->deliverEnd(); });
  }

  static void XMLCALL onCharacters(void* data, const XML_Char* s, int length) {
    auto* self = static_cast<State*>(data);
    self->guarded([&] { return self->addText(s, static_cast<std::size_t>(length)); });
  }

  // A processing instruction ends a run of character data like any other markup.
  static void XMLCALL onMarkup(void* data, const XML_Char*, const XML_Char*) {
    auto* self = static_cast<State*>(data);
    self->skipText = false;
    self->guarded([&] { return self->flushText(); });
  }

  static int XMLCALL refuseExternalEntity(XML_Parser, const XML_Char*, const XML_Char*,
                                          const XML_Char*, const XML_Char*) {
    return XML_STATUS_ERROR;
  }

  // Feeds bytes to the parser a file chunk at a time: the parser copies what it is given into a
  // buffer of its own, which so stays the size of a chunk (and in the cache) for a document of any
  // size instead of growing to a second copy of it.
  HRESULT feed(const char* bytes, std::size_t size, bool last) {
    do {
      const std::size_t piece = std::min(size, kReadChunk);
      const bool isFinal = last && piece == size;
      if (XML_Parse(parser, bytes, static_cast<int>(piece), isFinal) != XML_STATUS_OK) {
        if (SUCCEEDED(result)) result = E_FAIL;
        return result;
      }
      bytes += piece;
      size -= piece;
    } while (size > 0);
    return result;
  }
};

SaxReader::SaxReader(std::unique_ptr<State> state) : state_(std::move(state)) {}

SaxReader::~SaxReader() = default;

std::unique_ptr<SaxReader> SaxReader::create() {
  auto state = std::unique_ptr<State>(new (std::nothrow) State);
  if (!state) return nullptr;
  state->parser = XML_ParserCreate(nullptr);
  if (!state->parser) return nullptr;
  return std::unique_ptr<SaxReader>(new (std::nothrow) SaxReader(std::move(state)));
}

HRESULT SaxReader::setContentHandler(ContentHandler* handler) {
  if (!handler) return E_INVALIDARG;
  state_->handler = handler;
  return S_OK;
}

// Marks the reader busy for the length of one public call, so that a notification cannot start
// another parse on the reader that is calling it.
class BusyScope {
 public:
  explicit BusyScope(bool& inside) : inside_(inside) { inside_ = true; }
  ~BusyScope() { inside_ = false; }

 private:
  bool& inside_;
};

HRESULT SaxReader::beginParse() {
  State& s = *state_;
  if (s.inside) return E_UNEXPECTED;
  if (!s.handler) return E_INVALIDARG;
  BusyScope busy(s.inside);
  // Reset keeps the parser's memory for the next document but forgets every setting.
  if (!XML_ParserReset(s.parser, nullptr)) return E_UNEXPECTED;
  s.configure();
  s.result = S_OK;
  s.text.clear();
  s.skipText = false;
  s.depth = 0;
  s.started = true;
  s.guarded([&] { return s.handler->startDocument(); });
  return s.result;
}

HRESULT SaxReader::parsePiece(const void* data, std::size_t size) {
  State& s = *state_;
  if (s.inside || !s.started) return E_UNEXPECTED;
  BusyScope busy(s.inside);
  if (FAILED(s.result)) return s.result;
  return s.feed(static_cast<const char*>(data), size, false);
}

HRESULT SaxReader::finishParse() {
  State& s = *state_;
  if (s.inside || !s.started) return E_UNEXPECTED;
  BusyScope busy(s.inside);
  s.started = false;
  if (FAILED(s.result)) return s.result;
  if (FAILED(s.feed(nullptr, 0, true))) return s.result;
  s.guarded([&] { return s.flushText(); });
  s.guarded([&] { return s.handler->endDocument(); });
  return s.result;
}

HRESULT SaxReader::parseBuffer(const void* data, std::size_t size) {
  HRESULT hr = beginParse();
  if (!state_->started) return hr;
  if (SUCCEEDED(hr)) parsePiece(data, size);
  return finishParse();
}

HRESULT SaxReader::parseFile(std::u16string_view path) {
  State& s = *state_;
  if (s.inside) return E_UNEXPECTED;
  if (path.empty()) return E_INVALIDARG;
  std::unique_ptr<std::FILE, FileCloser> file;
  try {
    file.reset(std::fopen(text::toUtf8(path).c_str(), "rb"));
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  }
  if (!file) return E_FAIL;
  HRESULT hr = beginParse();
  if (!s.started) return hr;
  {
    BusyScope busy(s.inside);
    while (SUCCEEDED(hr)) {
      void* buffer = XML_GetBuffer(s.parser, static_cast<int>(kReadChunk));
      if (!buffer) {
        hr = E_OUTOFMEMORY;
        break;
      }
      const std::size_t got = std::fread(buffer, 1, kReadChunk, file.get());
      if (got == 0) {
        if (std::ferror(file.get())) hr = E_FAIL;
        break;
      }
      if (XML_ParseBuffer(s.parser, static_cast<int>(got), XML_FALSE) != XML_STATUS_OK) {
        hr = FAILED(s.result) ? s.result : E_FAIL;
      }
    }
  }
  if (FAILED(hr) && SUCCEEDED(s.result)) s.result = hr;
  return finishParse();
}

}  // namespace sax
