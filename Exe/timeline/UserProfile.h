// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A user with the details the profile dialog and the friends and followers lists show. It reads the
// answer to a user request into itself (the single-user handler); as an entry of a friends or
// followers page it is filled by the list's handler instead.
#include <cstdint>
#include <string>

#include "Exe/timeline/UserItem.h"

enum class FollowState : std::int32_t {
  NotFollowing = 0,  // the signed-in user does not follow this user
  Following = 1,
  Undetermined = 2,  // the signed-in user himself, or the friendship query failed
};

class UserProfile : public UserItem {
 public:
  UserProfile();
  ~UserProfile() override;

  std::u16string location() const { return location_; }
  std::u16string url() const { return url_; }
  std::u16string description() const { return description_; }
  std::int32_t followersCount() const { return followersCount_; }
  std::int32_t friendsCount() const { return friendsCount_; }
  FollowState followState() const { return followState_; }
  // The signed-in user blocks this user; only servers with blocks say so.
  bool blocking() const { return blocking_; }
  void setBlocking(bool value) { blocking_ = value; }

  // Each copies a NUL-terminated text; null gives E_INVALIDARG and keeps the previous value.
  // The location loses every "iPhone: " that a client put in front of its coordinates.
  HRESULT setLocation(const char16_t* value);
  HRESULT setUrl(const char16_t* value);
  HRESULT setDescription(const char16_t* value);
  void setFollowersCount(std::int32_t value) { followersCount_ = value; }
  void setFriendsCount(std::int32_t value) { friendsCount_ = value; }
  void setFollowState(FollowState value) { followState_ = value; }

  // The single-user answer: the fields come from the children of the document's root element. Its
  // latest status, nested in it, never changes the user's fields; only when the user carries no
  // date of its own does the status's date stand in for it.
  HRESULT startDocument() override;
  HRESULT startElement(std::u16string_view localName) override;
  HRESULT endElement(std::u16string_view localName) override;
  HRESULT characters(const char16_t* chars, std::size_t count) override;

 private:
  HRESULT applyPending(int depth);

  std::u16string location_;
  std::u16string url_;
  std::u16string description_;
  std::int32_t followersCount_ = 0;
  std::int32_t friendsCount_ = 0;
  FollowState followState_ = FollowState::NotFollowing;
  bool blocking_ = false;
  std::u16string pending_;  // character data of the element being read

  // Where the single-user parse stands.
  int depth_ = 0;                // of the element being read; the root is 1
  bool insideStatus_ = false;    // within the user's nested latest status
  bool dateFromStatus_ = false;  // createdAt was taken from that status
};
