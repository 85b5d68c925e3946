// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The list of a friends or followers page: one row per user with the profile picture, screen name,
// display name, follower count and location, drawn in the system colours (the timelines' colour
// schemes and text sizes do not apply). Return or a tap on a row opens that user's profile.
//
// The rows hold their users as shared records, so a row stays valid while the dialog reads the
// next page into its list; each FillUserList replaces every row. Each user is shown once in the
// view's life: pages counted by offset shift when the list changes while it is read, so a server
// may send a user on two pages (or twice on one), and a user already shown is left out.
#include <cstddef>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "Exe/views/AvatarList.h"
#include "Exe/views/UserViewContext.h"
#include "Platform/base/Result.h"

class UserList;
class UserProfile;

class UserListView : public AvatarList {
 public:
  static constexpr int kFollowersText = 153;
  static constexpr int kEmptyText = 1061;

  explicit UserListView(const UserViewContext& context);
  ~UserListView() override;

  // Replaces the rows by the users of userList (E_OUTOFMEMORY without one) and starts fetching
  // their pictures; selects the first row and has the parent lay the list out in every case.
  HRESULT FillUserList(const UserList* userList);

  void ActivateItem(int index) override;
  // ActivateItem with its result: S_OK for index -1, E_INVALIDARG for a row without a user.
  HRESULT ActivateRow(int index);
  HRESULT DrawItem(const DrawItemRecord& record) override;
  // The user's name and screen name.
  std::u16string AccessibleText(int index) const override;
  std::shared_ptr<UserItem> RowUser(std::size_t row) const override;
  // The user a row shows; null for no such row.
  std::shared_ptr<UserProfile> RowProfile(std::size_t row) const;
  // The users shown so far and left out of later pages; going back to a page sets them to those
  // shown before it.
  using ShownUsers = std::unordered_set<std::u16string>;
  const ShownUsers& shownUsers() const { return shownUsers_; }
  void setShownUsers(ShownUsers users) { shownUsers_ = std::move(users); }

 private:
  HRESULT InsertRows(const UserList& userList);
  void LayOutParent();

  UserViewContext context_;
  std::vector<std::shared_ptr<UserProfile>> rows_;  // index for index with the control's rows
  std::unordered_set<std::u16string> shownUsers_;   // the id of every user shown so far
};
