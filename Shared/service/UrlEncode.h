// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Encoding of the values both deliverables put into request addresses.
//
// Free texts (a status, a direct message, a place, a long link) go through UrlEncode: their UTF-8
// bytes, with a fixed set of ASCII characters escaped as "%" and two lower-case hexadecimal digits.
// The bytes from 0x80 up stay as they are, so a multi-byte character keeps its UTF-8 sequence.
//
// Names and ids that the service defines (screen names, status ids) and links handed to the web
// proxy go through EncodeComponent (AppendComponent for an address being built), which lets only
// the unreserved characters through: a valid screen name or id is sent exactly as given, and no
// value can add a parameter or a path segment.
#include <optional>
#include <string>
#include <string_view>

#include "Platform/base/Result.h"

namespace api {

using OptionalText = std::optional<std::u16string_view>;

// The escaped UTF-8 bytes of text, which ends at its first NUL if it holds one. Escaped are the
// space, " # % & ' + / : < = > ? [ \ ] ^ { | } and the control characters (0x00-0x1F, 0x7F);
// every other byte passes unchanged. E_INVALIDARG without text or out; E_FAIL when text holds an
// unpaired surrogate. On failure out is left empty.
HRESULT UrlEncodeBytes(OptionalText text, std::string* out);

// The same encoding as the text that an address is built from: AddressText of the escaped bytes,
// so that the transport puts exactly those bytes on the request line.
HRESULT UrlEncode(OptionalText text, std::u16string* out);

// The UTF-8 bytes of value with every byte but the unreserved characters (letters, digits,
// "-", ".", "_", "~") written as "%" and two upper-case hexadecimal digits.
std::string EncodeComponent(std::u16string_view value);

// The address text whose request line carries bytes: the transport sends an address as its UTF-8
// form, writing the bytes from 0x80 up as escapes, so the bytes are read back as UTF-8 here. The
// bytes are ASCII apart from whole UTF-8 sequences, which is what both encoders produce.
std::u16string AddressText(std::string_view bytes);

// Appends EncodeComponent of value to an address being built.
void AppendComponent(std::u16string& address, std::u16string_view value);

}  // namespace api
