// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The vocabulary of the registry stand-in: the two hives the system uses, the value types with
// their platform numbers, a value as raw bytes, and the result codes of the registry calls.
#include <cstdint>
#include <vector>

#include "Platform/base/Result.h"

namespace registry {

enum class Root : std::int32_t {
  CurrentUser = 1,   // preferences, accounts, the media player's state
  LocalMachine = 2,  // the phone's state
};

// The numbers are the platform's, so that a value's type reads the same everywhere.
enum class ValueType : std::uint32_t {
  None = 0,
  Sz = 1,
  ExpandSz = 2,
  Binary = 3,
  Dword = 4,
};

// A value exactly as stored: strings are UTF-16LE bytes with whatever terminator the writer gave.
struct RawValue {
  ValueType type = ValueType::None;
  std::vector<std::uint8_t> bytes;
};

enum class Access {
  Read,
  ReadWrite,  // read, create-subkey and set-value
};

// Platform error numbers as result codes (0x80070000 | error).
constexpr HRESULT fromError(std::uint32_t error) {
  return static_cast<HRESULT>(0x80070000u | (error & 0xFFFFu));
}
constexpr HRESULT E_NOT_FOUND = fromError(2);        // no such key or value
constexpr HRESULT E_INVALID_DATA = fromError(13);    // a string value without its terminator
constexpr HRESULT E_MORE_DATA = fromError(234);      // the value does not fit the buffer
constexpr HRESULT E_NO_MORE_ITEMS = fromError(259);  // enumeration is past the last subkey
constexpr HRESULT E_KEY_DELETED = fromError(1018);   // the open key was deleted meanwhile
constexpr HRESULT E_WRONG_TYPE = fromError(1629);    // the value has another type than asked for

// Limits of names and values; anything larger is refused with E_INVALIDARG.
constexpr std::size_t kMaxKeyNameChars = 255;
constexpr std::size_t kMaxValueNameChars = 16383;
constexpr std::size_t kMaxValueBytes = 1u << 20;

}  // namespace registry
