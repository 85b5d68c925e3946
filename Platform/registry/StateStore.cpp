// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/registry/StateStore.h"

#include "Platform/registry/Key.h"

namespace registry::state {

HRESULT getDword(Root root, std::u16string_view key, std::u16string_view name,
                 std::uint32_t& value) {
  Key k;
  const HRESULT hr = k.open(root, key);
  return FAILED(hr) ? hr : k.readDword(name, value);
}

HRESULT getString(Root root, std::u16string_view key, std::u16string_view name,
                  std::u16string& value, std::size_t bufferChars) {
  Key k;
  const HRESULT hr = k.open(root, key);
  return FAILED(hr) ? hr : k.readString(name, value, bufferChars);
}

HRESULT setDword(Root root, std::u16string_view key, std::u16string_view name,
                 std::uint32_t value) {
  Key k;
  const HRESULT hr = k.create(root, key);
  return FAILED(hr) ? hr : k.writeDword(name, value);
}

HRESULT setString(Root root, std::u16string_view key, std::u16string_view name,
                  std::u16string_view value) {
  Key k;
  const HRESULT hr = k.create(root, key);
  return FAILED(hr) ? hr : k.writeString(name, value);
}

// Opens rather than creates, so clearing under a missing key does not bring the key into being.
// E_NOT_FOUND from either step means the value is already gone and counts as success.
HRESULT clear(Root root, std::u16string_view key, std::u16string_view name) {
  Key k;
  HRESULT hr = k.open(root, key, Access::ReadWrite);
  if (hr == E_NOT_FOUND) return S_OK;
  if (FAILED(hr)) return hr;
  hr = k.deleteValue(name);
  return hr == E_NOT_FOUND ? S_OK : hr;
}

HRESULT setPhoneStatus(std::uint32_t bits) {
  return setDword(Root::LocalMachine, kPhoneKey, kPhoneStatus, bits);
}

HRESULT setNowPlaying(std::u16string_view title, std::u16string_view artist) {
  // Declared before the batch, so that it is destroyed after it and keeps the store alive for the
  // batch's plain pointer.
  Key k;
  HRESULT hr = k.create(Root::CurrentUser, kMediaPlayerKey);
  if (FAILED(hr)) return hr;
  // Title and artist change together, so a watcher of the title reads the matching artist.
  WriteBatch batch(k);
  if (artist.empty()) {
    hr = k.deleteValue(kMediaArtist);
    if (hr == E_NOT_FOUND) hr = S_OK;
  } else {
    hr = k.writeString(kMediaArtist, artist);
  }
  if (SUCCEEDED(hr)) hr = k.writeString(kMediaTitle, title);
  const HRESULT committed = batch.commit();
  return FAILED(hr) ? hr : committed;
}

}  // namespace registry::state
