// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shared/service/UrlEncode.h"

#include <new>
#include <string_view>

#include "Platform/base/Text.h"

namespace api {
namespace {

// Nothing is thrown out of the encoders: a failed allocation is E_OUTOFMEMORY, anything else
// E_FAIL.
template <typename Body>
HRESULT noThrow(Body&& body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_FAIL;
  }
}

constexpr char kLowerHex[] = "0123456789abcdef";
constexpr char kUpperHex[] = "0123456789ABCDEF";

// The twenty ASCII characters that would change what a query value means, or could not stand in
// one; the control characters are escaped too, so that a line break never reaches the request line.
constexpr std::string_view kEscapedSet = " \"#%&'+/:<=>?[\\]^{|}";

// "%" is in the set, so text that is already escaped is escaped again: "%20" becomes "%2520".
// Encode a value exactly once.
bool isEscaped(unsigned char byte) {
  return byte < 0x20 || byte == 0x7F ||
         kEscapedSet.find(static_cast<char>(byte)) != kEscapedSet.npos;
}

bool isUnreserved(unsigned char byte) {
  return (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
         (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' || byte == '_' || byte == '~';
}

// The high four bits pick the first digit and the low four the second: 0x2F gives "%2f" with
// kLowerHex and "%2F" with kUpperHex.
void appendEscape(std::string& out, unsigned char byte, const char* hex) {
  out += '%';
  out += hex[byte >> 4];
  out += hex[byte & 0x0F];
}

// Each branch puts the top bits in the lead byte and six bits in each following byte: U+20AC
// becomes E2 82 AC.
void appendCodePoint(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Strict conversion: an unpaired surrogate has no UTF-8 form and fails the whole text.
bool toUtf8Strict(std::u16string_view text, std::string& out) {
  // Three bytes per unit is the upper bound: a single unit needs at most three, and a surrogate
  // pair needs four for its two units.
  out.reserve(text.size() * 3);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return false;
      // Each half carries ten bits. For D83D DE00, high is 0x3D and low is 0x200, so the sum is
      // 0x10000 + 0xF400 + 0x200 = U+1F600. The ++i consumes the second half, which would
      // otherwise be taken for an unpaired one.
      const char32_t high = unit - 0xD800;
      const char32_t low = text[++i] - 0xDC00;
      appendCodePoint(out, 0x10000 + (high << 10) + low);
    } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
      return false;
    } else {
      appendCodePoint(out, unit);
    }
  }
  return true;
}

}  // namespace

HRESULT UrlEncodeBytes(OptionalText text, std::string* out) {
  if (!out) return E_INVALIDARG;
  out->clear();
  if (!text) return E_INVALIDARG;
  return noThrow([&] {
    std::u16string_view source = *text;
    // Without a NUL, find returns npos and substr keeps the whole text.
    source = source.substr(0, source.find(u'\0'));
    std::string utf8;
    if (!toUtf8Strict(source, utf8)) return E_FAIL;
    // Built aside and moved to out at the end, so a failure on the way leaves out empty.
    std::string encoded;
    encoded.reserve(utf8.size() * 3);
    for (unsigned char byte : utf8) {
      if (isEscaped(byte)) {
        appendEscape(encoded, byte, kLowerHex);
      } else {
        encoded += static_cast<char>(byte);
      }
    }
    *out = std::move(encoded);
    return S_OK;
  });
}

HRESULT UrlEncode(OptionalText text, std::u16string* out) {
  if (!out) return E_INVALIDARG;
  out->clear();
  return noThrow([&] {
    std::string bytes;
    const HRESULT hr = UrlEncodeBytes(text, &bytes);
    if (SUCCEEDED(hr)) *out = AddressText(bytes);
    return hr;
  });
}

std::string EncodeComponent(std::u16string_view value) {
  std::string encoded;
  for (unsigned char byte : text::toUtf8(value)) {
    if (isUnreserved(byte)) {
      encoded += static_cast<char>(byte);
    } else {
      appendEscape(encoded, byte, kUpperHex);
    }
  }
  return encoded;
}

std::u16string AddressText(std::string_view bytes) { return text::fromUtf8(bytes); }

void AppendComponent(std::u16string& address, std::u16string_view value) {
  address += AddressText(EncodeComponent(value));
}

}  // namespace api
