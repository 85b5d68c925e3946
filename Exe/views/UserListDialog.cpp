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
  commands().Add({kNextPage, [this](int) { LoadPage(); }, [this] { return nextPage_; }});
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
  return SUCCEEDED(LoadPage());
}

// The shown page goes only once the next one has arrived.
HRESULT UserListDialog::LoadPage() {
  HRESULT result = S_OK;
  {
    WaitCursor wait;
    result = loadUserPage(context_.client, list_, user_.screenName(), friends_, page_);
    if (SUCCEEDED(result)) result = view_.FillUserList(&list_);
  }
  if (SUCCEEDED(result)) {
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
