// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/views/UserListDialog.h"

#include "Exe/net/UserPageLoad.h"
#include "Exe/timeline/UserItem.h"
#include "Exe/views/WorkerWait.h"
#include "Platform/base/Text.h"
#include "Platform/res/Resources.h"
#include "Platform/ui/MessageBox.h"
#include "Platform/ui/Window.h"
#include "Shared/ui/DialogHelpers.h"
#include "Shared/ui/WaitCursor.h"

namespace {
constexpr int kFailedText = 226;
constexpr int kProgramName = 150;
}  // namespace

UserListDialog::UserListDialog(const UserViewContext& context, const UserItem& user, bool friends)
    : DialogBase({.templateId = kTemplateId, .menuBarId = kMenuBarId}),
      context_(context),
      user_(user),
      friends_(friends),
      view_(context) {
  // The key is greyed on the last page; a key press that still arrives loads nothing.
  commands().Add({
      {kNextPage, [this](int) { NextPage(); }, [this] { return nextPage_; }},
      {kPreviousPage, [this](int) { PreviousPage(); }, [this] { return !earlier_.empty(); }},
  });
}

// The picture worker uses the service client and reaches the rows through this thread; it ends
// after the picture it is fetching.
UserListDialog::~UserListDialog() {
  view_.stopAvatarWorker();
  WaitForWorkersToEnd([this] { return view_.avatarWorkerRunning(); });
}

LResult UserListDialog::RouteToControls(WindowHandle window, MessageId message, WParam wParam,
                                        LParam lParam, bool& handled) {
  return view_.RouteParentMessage(window, message, wParam, lParam, handled);
}

bool UserListDialog::OnInit() {
  if (FAILED(view_.AttachList(Control(kListControlId)))) return false;
  const std::u16string screenName = user_.screenName();
  const std::u16string title = text::formatted(
      res::string(friends_ ? kFriendsTitle : kFollowersTitle), {screenName.c_str()});
  if (!ui::setText(window(), title)) return false;
  return SUCCEEDED(ShowPage(UserPage{}));
}

void UserListDialog::NextPage() {
  EarlierPage current{shown_, shownBefore_};
  UserListView::ShownUsers before = view_.shownUsers();
  if (FAILED(ShowPage(page_))) return;
  shownBefore_ = std::move(before);
  earlier_.push_back(std::move(current));
}

// The page goes back with the users it showed, though later pages showed them too.
void UserListDialog::PreviousPage() {
  if (earlier_.empty()) return;
  UserListView::ShownUsers current = view_.shownUsers();
  view_.setShownUsers(earlier_.back().before);
  if (FAILED(ShowPage(earlier_.back().page))) {
    view_.setShownUsers(std::move(current));
    return;
  }
  shownBefore_ = std::move(earlier_.back().before);
  earlier_.pop_back();
}

// The shown page goes only once the other one has arrived.
HRESULT UserListDialog::ShowPage(const UserPage& page) {
  HRESULT result = S_OK;
  {
    WaitCursor wait;
    result = loadUserPage(context_.client, list_, user_.screenName(), friends_, page);
    if (SUCCEEDED(result)) result = view_.FillUserList(&list_);
  }
  if (SUCCEEDED(result)) {
    shown_ = page;
    page_ = list_.nextPage();
    nextPage_ = list_.hasNextPage();
    EnableSoftKey(kNextPage, nextPage_);
    return result;
  }
  ui::messageBox(window(), res::string(kFailedText), res::string(kProgramName),
                 ui::MB_OK | ui::MB_ICONWARNING);
  return result;
}

void UserListDialog::OnOk() {
  // On a Pocket PC, OK closes the dialog; elsewhere it opens the selected row.
  if (IsPocketPC()) {
    End(IDOK);
  } else {
    view_.ActivateItem(view_.GetSelectedIndex());
  }
}

HRESULT showUserList(const UserViewContext& context, WindowHandle owner, const UserItem& user,
                     bool friends) {
  UserListDialog dialog(context, user, friends);
  return dialog.Run(owner) == IDOK ? S_OK : E_FAIL;
}
