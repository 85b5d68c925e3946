// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/registry/Key.h"

#include "Platform/registry/UserStore.h"

namespace registry {
namespace {

// Low byte first, then a terminator of two zero bytes: u"A" followed by 0x20AC becomes 41 00 AC 20
// 00 00.
std::vector<std::uint8_t> stringBytes(std::u16string_view value) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve((value.size() + 1) * 2);
  for (char16_t c : value) {
    bytes.push_back(static_cast<std::uint8_t>(c & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(c >> 8));
  }
  bytes.push_back(0);
  bytes.push_back(0);
  return bytes;
}

}  // namespace

// The store and the parent's id arrive by value, so a key may be reopened relative to itself
// although close() drops its members. They are set again only at the end, so a failed open leaves
// the key closed.
HRESULT Key::openFrom(std::shared_ptr<Store> store, KeyId parent, std::u16string_view path,
                      bool create, Access access) {
  close();
  if (store->openState() == OpenState::Failed) return E_FAIL;
  KeyId id = 0;
  const HRESULT hr = store->findKey(parent, path, create, id);
  if (FAILED(hr)) return hr;
  store_ = std::move(store);
  id_ = id;
  access_ = create ? Access::ReadWrite : access;
  return S_OK;
}

HRESULT Key::open(Root root, std::u16string_view path, Access access) {
  return openFrom(userStore(), Store::rootId(root), path, false, access);
}

HRESULT Key::open(const Key& parent, std::u16string_view path, Access access) {
  if (!parent.isOpen()) return E_INVALIDARG;
  return openFrom(parent.store_, parent.id_, path, false, access);
}

HRESULT Key::create(Root root, std::u16string_view path) {
  return openFrom(userStore(), Store::rootId(root), path, true, Access::ReadWrite);
}

HRESULT Key::create(const Key& parent, std::u16string_view path) {
  if (!parent.isOpen()) return E_INVALIDARG;
  if (parent.access_ != Access::ReadWrite) return E_ACCESSDENIED;
  return openFrom(parent.store_, parent.id_, path, true, Access::ReadWrite);
}

void Key::close() {
  store_.reset();
  id_ = 0;
}

HRESULT Key::writable() const {
  if (!isOpen()) return E_INVALIDARG;
  return access_ == Access::ReadWrite ? S_OK : E_ACCESSDENIED;
}

HRESULT Key::queryRaw(std::u16string_view name, RawValue& value) const {
  if (!isOpen()) return E_INVALIDARG;
  return store_->query(id_, name, value);
}

HRESULT Key::readDword(std::u16string_view name, std::uint32_t& value) const {
  RawValue raw;
  const HRESULT hr = queryRaw(name, raw);
  if (FAILED(hr)) return hr;
  if (raw.type != ValueType::Dword || raw.bytes.size() != 4) return E_WRONG_TYPE;
  // Each byte is widened to unsigned before the shift, so that the top one does not reach the sign
  // bit of an int. The bytes 78 56 34 12 read as 0x12345678.
  value = static_cast<std::uint32_t>(raw.bytes[0]) | static_cast<std::uint32_t>(raw.bytes[1]) << 8 |
          static_cast<std::uint32_t>(raw.bytes[2]) << 16 |
          static_cast<std::uint32_t>(raw.bytes[3]) << 24;
  return S_OK;
}

HRESULT Key::readString(std::u16string_view name, std::u16string& value,
                        std::size_t bufferChars) const {
  RawValue raw;
  const HRESULT hr = queryRaw(name, raw);
  if (FAILED(hr)) return hr;
  if (raw.type != ValueType::Sz && raw.type != ValueType::ExpandSz) return E_WRONG_TYPE;
  const std::size_t size = raw.bytes.size();
  // The odd-length and empty cases come before the terminator test, which indexes size - 1 and
  // size - 2. The limit counts the terminator: for bufferChars 4, "abc" takes 8 bytes and fits,
  // while "abcd" takes 10 and gives E_MORE_DATA.
  if (size % 2 != 0) return E_INVALID_DATA;
  if (size > bufferChars * 2) return E_MORE_DATA;
  if (size == 0) {
    value.clear();
    return S_OK;
  }
  if (raw.bytes[size - 1] != 0 || raw.bytes[size - 2] != 0) return E_INVALID_DATA;
  std::u16string text;
  // The text ends at its first terminator, as it would in the caller's buffer.
  for (std::size_t i = 0; i + 1 < size; i += 2) {
    const auto c = static_cast<char16_t>(raw.bytes[i] | raw.bytes[i + 1] << 8);
    if (c == 0) break;
    text.push_back(c);
  }
  value = std::move(text);
  return S_OK;
}

HRESULT Key::readBinary(std::u16string_view name, std::vector<std::uint8_t>& value,
                        std::size_t maxBytes) const {
  RawValue raw;
  const HRESULT hr = queryRaw(name, raw);
  if (FAILED(hr)) return hr;
  if (raw.type != ValueType::Binary) return E_WRONG_TYPE;
  if (raw.bytes.size() > maxBytes) return E_MORE_DATA;
  value = std::move(raw.bytes);
  return S_OK;
}

HRESULT Key::writeRaw(std::u16string_view name, ValueType type,
                      std::span<const std::uint8_t> bytes) {
  const HRESULT hr = writable();
  if (FAILED(hr)) return hr;
  return store_->set(id_, name, type, bytes.data(), bytes.size());
}

HRESULT Key::writeDword(std::u16string_view name, std::uint32_t value) {
  const std::uint8_t bytes[4] = {
      static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
      static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
  return writeRaw(name, ValueType::Dword, bytes);
}

// A zero character inside the value is stored as given, but readString stops at it, so such text
// reads back shortened.
HRESULT Key::writeString(std::u16string_view name, std::u16string_view value, ValueType type) {
  if (type != ValueType::Sz && type != ValueType::ExpandSz) return E_INVALIDARG;
  return writeRaw(name, type, stringBytes(value));
}

HRESULT Key::writeBinary(std::u16string_view name, std::span<const std::uint8_t> bytes) {
  return writeRaw(name, ValueType::Binary, bytes);
}

HRESULT Key::deleteValue(std::u16string_view name) {
  const HRESULT hr = writable();
  if (FAILED(hr)) return hr;
  return store_->deleteValue(id_, name);
}

HRESULT Key::deleteSubkey(std::u16string_view name) {
  const HRESULT hr = writable();
  if (FAILED(hr)) return hr;
  return store_->deleteSubkey(id_, name);
}

HRESULT Key::enumSubkey(std::uint32_t index, std::u16string& name, std::size_t maxChars) const {
  if (!isOpen()) return E_INVALIDARG;
  std::u16string found;
  const HRESULT hr = store_->enumSubkey(id_, index, found);
  if (FAILED(hr)) return hr;
  if (found.size() > maxChars) return E_MORE_DATA;
  name = std::move(found);
  return S_OK;
}

// The batch keeps a plain pointer, so the key or another owner must keep the store alive until the
// batch ends. With a closed key the batch is inactive, and commit() and rollback() return E_FAIL.
WriteBatch::WriteBatch(const Key& key) : store_(key.store()) {
  active_ = store_ && SUCCEEDED(store_->beginBatch());
}

// Leaving the scope early keeps the writes made so far and releases the store. The result of that
// commit is lost, so call commit() where it matters.
WriteBatch::~WriteBatch() { commit(); }

HRESULT WriteBatch::commit() {
  if (!active_) return E_FAIL;
  // Cleared first, so that the destructor does not end the batch a second time.
  active_ = false;
  return store_->endBatch(true);
}

HRESULT WriteBatch::rollback() {
  if (!active_) return E_FAIL;
  active_ = false;
  return store_->endBatch(false);
}

}  // namespace registry
