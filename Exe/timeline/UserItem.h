// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A user as far as a timeline needs one; the base of a status (which shows its user) and of a user
// profile. It reads nothing itself: the handler of its store fills it.
//
// Records are filled on the worker thread that parses an answer and handed to the lists only after
// the parse. The one field written later while a list may read it is avatarPath (the avatar worker
// stores the cached image's path); its getter and setter are safe against each other.
#include <mutex>
#include <string>
#include <string_view>

#include "Exe/timeline/DateTime.h"
#include "Exe/timeline/ProfileImageSize.h"
#include "Exe/timeline/XmlContentHandler.h"

class UserItem : public XmlContentHandler {
 public:
  UserItem();
  ~UserItem() override;

  // For a status: the identifier the service sent, as text, never turned into a number.
  const std::u16string& id() const { return id_; }
  const std::u16string& screenName() const { return screenName_; }  // without "@"
  const std::u16string& name() const { return name_; }
  const std::u16string& profileImageUrl() const { return profileImageUrl_; }
  std::u16string avatarPath() const;
  // Calls use with the path under the field's lock, without copying it (for drawing).
  template <typename Use>
  void useAvatarPath(Use&& use) const {
    std::lock_guard<std::mutex> lock(avatarLock_);
    use(static_cast<const std::u16string&>(avatarPath_));
  }
  // For a status the time it was posted, for a profile the time the account was made; local time.
  DateTime createdAt() const { return createdAt_; }

  // Each copies a NUL-terminated text; null gives E_INVALIDARG and keeps the previous value.
  HRESULT setId(const char16_t* value);
  HRESULT setScreenName(const char16_t* value);
  HRESULT setName(const char16_t* value);
  // Also rewrites the address to the size of picture that use shows on this screen.
  HRESULT setProfileImageUrl(const char16_t* value, PictureUse use = PictureUse::Row);
  // From the service's date text; on failure createdAt keeps its value and the failure is returned.
  HRESULT setCreatedAt(const char16_t* serviceDate);
  void setCreatedAt(DateTime value) { createdAt_ = value; }
  // Empty when the image is not cached (or fetching it failed).
  void setAvatarPath(std::u16string_view path);

 protected:
  // Shared by the setters: copies a nullable text into a field.
  static HRESULT copyText(const char16_t* value, std::u16string& field);

 private:
  std::u16string id_;
  std::u16string screenName_;
  std::u16string name_;
  std::u16string profileImageUrl_;
  mutable std::mutex avatarLock_;  // guards avatarPath_ only
  std::u16string avatarPath_;
  DateTime createdAt_;
};
