// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/timeline/UserItem.h"

#include "Exe/timeline/ProfileImageSize.h"
#include "Exe/timeline/ServiceDate.h"

HRESULT UserItem::copyText(const char16_t* value, std::u16string& field) {
  if (!value) return E_INVALIDARG;
  field.assign(value);
  return S_OK;
}

UserItem::UserItem() = default;

UserItem::~UserItem() = default;

std::u16string UserItem::avatarPath() const {
  std::lock_guard<std::mutex> lock(avatarLock_);
  return avatarPath_;
}

HRESULT UserItem::setId(const char16_t* value) { return copyText(value, id_); }

HRESULT UserItem::setScreenName(const char16_t* value) { return copyText(value, screenName_); }

HRESULT UserItem::setName(const char16_t* value) { return copyText(value, name_); }

HRESULT UserItem::setProfileImageUrl(const char16_t* value, PictureUse use) {
  HRESULT hr = copyText(value, profileImageUrl_);
  if (SUCCEEDED(hr)) applyProfileImageSize(profileImageUrl_, use);
  return hr;
}

HRESULT UserItem::setCreatedAt(const char16_t* serviceDate) {
  return parseServiceDate(serviceDate, createdAt_);
}

void UserItem::setAvatarPath(std::u16string_view path) {
  std::u16string copy(path);  // allocated outside the lock
  std::lock_guard<std::mutex> lock(avatarLock_);
  // The old path ends up in copy, which is declared before the lock and so is freed after its
  // release.
  avatarPath_.swap(copy);
}
