// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/timeline/XmlContentHandler.h"

#include "Platform/xml/SaxReader.h"

XmlContentHandler::XmlContentHandler() = default;

XmlContentHandler::~XmlContentHandler() = default;

HRESULT XmlContentHandler::queryInterface(InterfaceId id, void** object) {
  if (!object) return E_INVALIDARG;
  switch (id) {
    case InterfaceId::Unknown:
      *object = this;
      break;
    case InterfaceId::ContentHandler:
      *object = static_cast<sax::ContentHandler*>(this);
      break;
    default:
      *object = nullptr;
      return kNoInterface;
  }
  // Reached only once a pointer has been handed out; a null object or an unknown id returns before
  // the count moves.
  addRef();
  return S_OK;
}

std::int32_t XmlContentHandler::addRef() { return ++referenceCount_; }

std::int32_t XmlContentHandler::release() { return --referenceCount_; }

HRESULT XmlContentHandler::startDocument() { return S_OK; }

HRESULT XmlContentHandler::endDocument() { return S_OK; }

HRESULT XmlContentHandler::startElement(std::u16string_view) { return S_OK; }

HRESULT XmlContentHandler::endElement(std::u16string_view) { return S_OK; }

HRESULT XmlContentHandler::characters(const char16_t*, std::size_t) { return S_OK; }

HRESULT XmlContentHandler::prepareReader() {
  if (reader_) return S_OK;
  auto reader = sax::SaxReader::create();
  if (!reader) return E_OUTOFMEMORY;
  HRESULT hr = reader->setContentHandler(this);
  if (FAILED(hr)) return hr;
  // Stored only after the handler is registered, so a failure leaves reader_ empty and the next
  // parse tries afresh.
  reader_ = std::move(reader);
  return S_OK;
}

HRESULT XmlContentHandler::parseFile(std::u16string_view path) {
  HRESULT hr = prepareReader();
  return FAILED(hr) ? hr : reader_->parseFile(path);
}

HRESULT XmlContentHandler::parseBuffer(const void* data, std::size_t size) {
  HRESULT hr = prepareReader();
  return FAILED(hr) ? hr : reader_->parseBuffer(data, size);
}
