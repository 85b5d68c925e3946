/*
 * Appends a value to a query as UTF-8, one byte at a time, escaping what is not unreserved.
 */
#include "Exe/net/QueryValue.h"

#include "Platform/base/Text.h"

namespace {

bool isUnreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~';
}

}  // namespace

void appendQueryValue(std::u16string& out, std::u16string_view value) {
  static constexpr char16_t kHex[] = u"0123456789ABCDEF";
  // The byte has to be unsigned: 0xC3 shifted right by 4 gives index 12, "C", where a negative
  // char would index before the table.
  for (unsigned char byte : text::toUtf8(value)) {
    if (isUnreserved(byte)) {
      out += static_cast<char16_t>(byte);
    } else {
      out += u'%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0x0F];
    }
  }
}
