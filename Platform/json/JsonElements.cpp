// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/json/JsonElements.h"

#include <QtCore/QByteArray>
#include <QtCore/QFile>
#include <QtCore/QJsonArray>
#include <QtCore/QJsonDocument>
#include <QtCore/QJsonObject>
#include <QtCore/QJsonValue>
#include <QtCore/QLocale>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <string>

namespace json {
namespace {

// JSON nests no deeper than this in any answer; a deeper document is refused rather than walked.
constexpr int kMaxDepth = 64;

std::u16string_view viewOf(const QString& text) {
  return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

// The decimal text of a number: an integer as the document wrote it (Qt keeps 64-bit integers
// exact), any other number in its shortest form that reads back the same.
QString numberText(const QJsonValue& value) {
  const QVariant variant = value.toVariant();
  if (variant.typeId() == QMetaType::LongLong || variant.typeId() == QMetaType::ULongLong) {
    return variant.toString();
  }
  return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
}

class ElementWalk {
 public:
  explicit ElementWalk(sax::ContentHandler& handler) : handler_(handler) {}

  HRESULT value(std::u16string_view name, const QJsonValue& value, std::u16string_view itemName,
                int depth) {
    if (depth > kMaxDepth) return E_FAIL;
    const HRESULT started = handler_.startElement(name);
    if (FAILED(started)) return started;
    HRESULT hr = S_OK;
    if (value.isObject()) {
      const QJsonObject object = value.toObject();
      for (auto it = object.begin(); it != object.end() && SUCCEEDED(hr); ++it) {
        hr = this->value(viewOf(it.key()), it.value(), u"item", depth + 1);
      }
    } else if (value.isArray()) {
      const QJsonArray array = value.toArray();
      for (qsizetype i = 0; i < array.size() && SUCCEEDED(hr); ++i) {
        hr = this->value(itemName, array.at(i), u"item", depth + 1);
      }
    } else if (started != S_FALSE && !value.isNull() && !value.isUndefined()) {
      hr = text(value);
    }
    if (FAILED(hr)) return hr;
    const HRESULT ended = handler_.endElement(name);
    return FAILED(ended) ? ended : S_OK;
  }

 private:
  HRESULT text(const QJsonValue& value) {
    QString content;
    if (value.isString()) {
      content = value.toString();
    } else if (value.isBool()) {
      content = value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    } else {
      content = numberText(value);
    }
    if (content.isEmpty()) return S_OK;
    return handler_.characters(reinterpret_cast<const char16_t*>(content.utf16()),
                               static_cast<std::size_t>(content.size()));
  }

  sax::ContentHandler& handler_;
};

}  // namespace

HRESULT parseBufferAsElements(std::string_view document, sax::ContentHandler& handler,
                              std::u16string_view rootName, std::u16string_view itemName) {
  QJsonParseError error;
  const QJsonDocument parsed = QJsonDocument::fromJson(
      QByteArray(document.data(), static_cast<qsizetype>(document.size())), &error);
  if (error.error != QJsonParseError::NoError || parsed.isNull()) return E_FAIL;
  HRESULT hr = handler.startDocument();
  if (FAILED(hr)) return hr;
  const QJsonValue root =
      parsed.isArray() ? QJsonValue(parsed.array()) : QJsonValue(parsed.object());
  hr = ElementWalk(handler).value(rootName, root, itemName, 1);
  if (FAILED(hr)) return hr;
  return handler.endDocument();
}

HRESULT parseFileAsElements(std::u16string_view path, sax::ContentHandler& handler,
                            std::u16string_view rootName, std::u16string_view itemName,
                            std::uint64_t maxBytes) {
  QFile file(QString::fromUtf16(path.data(), static_cast<qsizetype>(path.size())));
  if (!file.open(QIODevice::ReadOnly)) return E_FAIL;
  if (static_cast<std::uint64_t>(file.size()) > maxBytes) return E_FAIL;
  const QByteArray bytes = file.read(static_cast<qint64>(maxBytes) + 1);
  if (static_cast<std::uint64_t>(bytes.size()) > maxBytes) return E_FAIL;
  return parseBufferAsElements(std::string_view(bytes.constData(), bytes.size()), handler, rootName,
                               itemName);
}

}  // namespace json
