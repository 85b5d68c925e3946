// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/inspect/JsonWriter.h"

#include <cstdio>

#include "Platform/base/Text.h"

// An empty name writes no key, as the outermost object and array elements need. After {"a":1 the
// flag is set, so number("b", 2) adds ,"b":2.
void JsonWriter::key(std::string_view name) {
  if (needComma_) out_.push_back(',');
  needComma_ = true;
  if (!name.empty()) {
    quoted(name);
    out_.push_back(':');
  }
}

void JsonWriter::quoted(std::string_view utf8) {
  out_.push_back('"');
  for (unsigned char c : utf8) {
    switch (c) {
      case '"':
        out_ += "\\\"";
        break;
      case '\\':
        out_ += "\\\\";
        break;
      case '\n':
        out_ += "\\n";
        break;
      case '\r':
        out_ += "\\r";
        break;
      case '\t':
        out_ += "\\t";
        break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out_ += buf;
        } else {
          out_.push_back(static_cast<char>(c));
        }
    }
  }
  out_.push_back('"');
}

JsonWriter& JsonWriter::beginObject(std::string_view name) {
  key(name);
  out_.push_back('{');
  // The first member takes no comma.
  needComma_ = false;
  return *this;
}

JsonWriter& JsonWriter::endObject() {
  out_.push_back('}');
  // The closed object is itself a value, so whatever follows it in the parent needs a comma.
  needComma_ = true;
  return *this;
}

JsonWriter& JsonWriter::beginArray(std::string_view name) {
  key(name);
  out_.push_back('[');
  needComma_ = false;
  return *this;
}

JsonWriter& JsonWriter::endArray() {
  out_.push_back(']');
  needComma_ = true;
  return *this;
}

JsonWriter& JsonWriter::string(std::string_view name, std::u16string_view value) {
  return string(name, text::toUtf8(value));
}

JsonWriter& JsonWriter::string(std::string_view name, std::string_view value) {
  key(name);
  quoted(value);
  return *this;
}

JsonWriter& JsonWriter::optionalString(std::string_view name,
                                       const std::optional<std::u16string>& value) {
  return value ? string(name, *value) : null(name);
}

JsonWriter& JsonWriter::number(std::string_view name, std::int64_t value) {
  key(name);
  out_ += std::to_string(value);
  return *this;
}

JsonWriter& JsonWriter::boolean(std::string_view name, bool value) {
  key(name);
  out_ += value ? "true" : "false";
  return *this;
}

JsonWriter& JsonWriter::null(std::string_view name) {
  key(name);
  out_ += "null";
  return *this;
}

JsonWriter& JsonWriter::result(std::string_view name, HRESULT hr) {
  char buf[16];
  // The cast keeps the bits of a negative code, so failures print as eight digits such as
  // 0x80004005.
  std::snprintf(buf, sizeof buf, "0x%08X", static_cast<unsigned>(hr));
  return string(name, std::string_view(buf));
}
