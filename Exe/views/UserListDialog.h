// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A user's friends or followers, one page at a time: the next-page soft key replaces the shown page
// with the next one while there is one, and "Previous page" in the menu goes back the way it came.
// A page that fails to load leaves the shown page as it was.
#include <cstdint>
#include <string>
#include <vector>

#include "Exe/timeline/UserList.h"
#include "Exe/timeline/UserPage.h"
#include "Exe/views/UserListView.h"
#include "Exe/views/UserViewContext.h"
#include "Platform/base/Result.h"
#include "Platform/base/WindowHandle.h"
#include "Shared/ui/DialogBase.h"

class UserItem;

class UserListDialog : public DialogBase {
 public:
  static constexpr int kTemplateId = 455;
  static constexpr int kMenuBarId = 415;
  static constexpr int kNextPage = 534;
  static constexpr int kPreviousPage = 546;
  static constexpr int kFollowersTitle = 202;
  static constexpr int kFriendsTitle = 203;

  // friends: the users user follows; otherwise the users who follow user. user is borrowed.
  UserListDialog(const UserViewContext& context, const UserItem& user, bool friends);
  ~UserListDialog() override;

  std::intptr_t Run(WindowHandle owner) { return DialogBase::Run(owner); }
  UserListView& view() { return view_; }

 private:
  bool OnInit() override;
  void OnOk() override;
  LResult RouteToControls(WindowHandle window, MessageId message, WParam wParam, LParam lParam,
                          bool& handled) override;
  // Shows page in place of the shown one; the shown one stays when it fails.
  HRESULT ShowPage(const UserPage& page);
  void NextPage();
  void PreviousPage();

  UserViewContext context_;
  const UserItem& user_;
  const bool friends_;
  UserList list_;
  UserListView view_;
  // The shown page, the one after it, whether there is one, and the pages shown before it.
  UserPage shown_;
  UserPage page_;
  bool nextPage_ = false;
  // A page shown before, with the users shown before it.
  struct EarlierPage {
    UserPage page;
    UserListView::ShownUsers before;
  };
  std::vector<EarlierPage> earlier_;
  UserListView::ShownUsers shownBefore_;
};

// Runs the dialog over owner: S_OK when it was closed with OK, E_FAIL otherwise.
HRESULT showUserList(const UserViewContext& context, WindowHandle owner, const UserItem& user,
                     bool friends);
