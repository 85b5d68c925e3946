// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One open registry key, closed on destruction, with the read rules the settings rely on:
// - a 32-bit read succeeds only for a REG_DWORD value of 4 bytes;
// - a string read into a buffer of N characters (terminator included) succeeds only for REG_SZ or
//   REG_EXPAND_SZ of even byte length that, when not empty, ends with a zero character and fits the
//   buffer; an empty value reads as the empty string;
// - writes store REG_DWORD as 4 little-endian bytes and strings as their characters plus
// terminator. Every write is one transaction of its own unless a WriteBatch on the same key's store
// is open.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "Platform/registry/RegistryTypes.h"
#include "Platform/registry/Store.h"

namespace registry {

class Key {
 public:
  Key() = default;
  ~Key() = default;
  Key(Key&&) noexcept = default;
  Key& operator=(Key&&) noexcept = default;
  Key(const Key&) = delete;
  Key& operator=(const Key&) = delete;

  // Opens an existing key; E_NOT_FOUND when it does not exist.
  HRESULT open(Root root, std::u16string_view path, Access access = Access::Read);
  HRESULT open(const Key& parent, std::u16string_view path, Access access = Access::Read);
  // Opens the key for reading and writing, creating it and its missing parents (non-volatile).
  HRESULT create(Root root, std::u16string_view path);
  HRESULT create(const Key& parent, std::u16string_view path);
  void close();
  bool isOpen() const { return store_ != nullptr; }

  HRESULT queryRaw(std::u16string_view name, RawValue& value) const;
  HRESULT readDword(std::u16string_view name, std::uint32_t& value) const;
  HRESULT readString(std::u16string_view name, std::u16string& value,
                     std::size_t bufferChars) const;
  // A REG_BINARY value of at most maxBytes bytes.
  HRESULT readBinary(std::u16string_view name, std::vector<std::uint8_t>& value,
                     std::size_t maxBytes) const;

  HRESULT writeRaw(std::u16string_view name, ValueType type, std::span<const std::uint8_t> bytes);
  HRESULT writeDword(std::u16string_view name, std::uint32_t value);
  HRESULT writeString(std::u16string_view name, std::u16string_view value,
                      ValueType type = ValueType::Sz);
  HRESULT writeBinary(std::u16string_view name, std::span<const std::uint8_t> bytes);
  HRESULT deleteValue(std::u16string_view name);

  // Deletes the named subkey with everything below it.
  HRESULT deleteSubkey(std::u16string_view name);
  // The index-th subkey's name (name order); E_NO_MORE_ITEMS past the last one, E_MORE_DATA when
  // the name is longer than maxChars.
  HRESULT enumSubkey(std::uint32_t index, std::u16string& name, std::size_t maxChars) const;

  Store* store() const { return store_.get(); }

 private:
  HRESULT openFrom(std::shared_ptr<Store> store, KeyId parent, std::u16string_view path,
                   bool create, Access access);
  HRESULT writable() const;

  std::shared_ptr<Store> store_;
  KeyId id_ = 0;
  Access access_ = Access::Read;
};

// Groups the writes made through keys of one store into one transaction, committed by commit() or
// when the batch ends, or undone by rollback(); the store is held for the calling thread meanwhile.
class WriteBatch {
 public:
  explicit WriteBatch(const Key& key);
  ~WriteBatch();
  WriteBatch(const WriteBatch&) = delete;
  WriteBatch& operator=(const WriteBatch&) = delete;

  bool active() const { return active_; }
  HRESULT commit();
  HRESULT rollback();

 private:
  Store* store_;
  bool active_ = false;
};

}  // namespace registry
