// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A small streaming JSON writer for quorbit-inspect: one object on stdout, keys in the order
// written.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/base/Result.h"

class JsonWriter {
 public:
  JsonWriter& beginObject(std::string_view key = {});
  JsonWriter& endObject();
  JsonWriter& beginArray(std::string_view key);
  JsonWriter& endArray();

  JsonWriter& string(std::string_view key, std::u16string_view value);
  JsonWriter& string(std::string_view key, std::string_view value);
  JsonWriter& optionalString(std::string_view key, const std::optional<std::u16string>& value);
  JsonWriter& number(std::string_view key, std::int64_t value);
  JsonWriter& boolean(std::string_view key, bool value);
  JsonWriter& null(std::string_view key);
  // Result codes are written as "0x%08X".
  JsonWriter& result(std::string_view key, HRESULT hr);

  const std::string& text() const { return out_; }

 private:
  void key(std::string_view key);
  void quoted(std::string_view utf8);

  std::string out_;
  bool needComma_ = false;
};
