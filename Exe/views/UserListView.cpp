// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/views/UserListView.h"

#include <string>

#include "Exe/timeline/UserList.h"
#include "Exe/timeline/UserProfile.h"
#include "Exe/views/ThemeColours.h"
#include "Exe/views/TimelineListHost.h"
#include "Platform/base/Text.h"
#include "Platform/res/Resources.h"
#include "Platform/ui/Controls.h"
#include "Platform/ui/Screen.h"
#include "Platform/ui/Window.h"
#include "Shared/settings/Settings.h"
#include "Shared/ui/Layout.h"

namespace {

// What tells users apart: the id, or the screen name of an entry without one.
std::u16string userKey(const UserProfile& user) {
  if (!user.id().empty()) return user.id();
  std::u16string name = u"@";
  for (char16_t c : user.screenName()) name.push_back(text::toLowerInvariant(c));
  return name;
}

}  // namespace

UserListView::UserListView(const UserViewContext& context)
    : AvatarList(context.client, context.settings), context_(context) {}

UserListView::~UserListView() = default;

HRESULT UserListView::FillUserList(const UserList* userList) {
  // The control's items carry raw pointers to profiles that rows_ keeps alive, so they are cleared
  // before rows_ lets go of its references.
  ClearItems(res::string(kEmptyText));
  rows_.clear();
  // A failed step skips the ones after it, but the lines at the end still turn redrawing back on,
  // select the first row if there is one and lay out the parent.
  HRESULT result = userList ? loadDefaultAvatar() : E_OUTOFMEMORY;
  if (SUCCEEDED(result)) result = CreateAvatarImageList();
  if (SUCCEEDED(result)) {
    SetRedraw(false);
    result = InsertRows(*userList);
    if (SUCCEEDED(result)) result = startAvatarWorker();
  }
  SetRedraw(true);
  if (ItemCount() > 0) SelectItem(0);
  LayOutParent();
  return result;
}

HRESULT UserListView::InsertRows(const UserList& userList) {
  for (std::size_t i = 0; i < userList.count(); ++i) {
    std::shared_ptr<UserProfile> user = userList.userAt(i);
    if (!user || !shownUsers_.insert(userKey(*user)).second) continue;
    const int index = static_cast<int>(rows_.size());
    if (InsertItem(index, u"", reinterpret_cast<LParam>(user.get())) != index) return E_FAIL;
    rows_.push_back(std::move(user));
  }
  return S_OK;
}

void UserListView::LayOutParent() {
  if (!window()) return;
  if (WindowHandle parent = ui::parentOf(window())) {
    // The message carries no size (the last argument is 0); it is sent to make the parent lay out
    // its controls again.
    ui::sendMessage(parent, WM_SIZE, SIZE_RESTORED, 0);
  }
}

std::shared_ptr<UserProfile> UserListView::RowProfile(std::size_t row) const {
  return HeldRow(rows_, row);
}

std::shared_ptr<UserItem> UserListView::RowUser(std::size_t row) const { return RowProfile(row); }

void UserListView::ActivateItem(int index) { ActivateRow(index); }

HRESULT UserListView::ActivateRow(int index) {
  // -1 stands for no selection and counts as success, while -2 or a row past the end finds no user
  // and gives E_INVALIDARG.
  if (index == -1) return S_OK;
  const std::shared_ptr<UserProfile> user =
      index >= 0 ? RowProfile(static_cast<std::size_t>(index)) : nullptr;
  if (!user) return E_INVALIDARG;
  const std::u16string screenName = user->screenName();
  return context_.host.ShowUserAndAct(window(), screenName.c_str());
}

std::u16string UserListView::AccessibleText(int index) const {
  const std::shared_ptr<UserProfile> user =
      index >= 0 ? RowProfile(static_cast<std::size_t>(index)) : nullptr;
  if (!user) return OwnerDrawList::AccessibleText(index);
  return user->name() + u", " + user->screenName();
}

HRESULT UserListView::DrawItem(const DrawItemRecord& record) {
  if (!record.dc || record.itemId < 0) return E_INVALIDARG;
  const std::shared_ptr<UserProfile> user = RowProfile(static_cast<std::size_t>(record.itemId));
  if (!user) return E_INVALIDARG;
  const bool selected = RowSelected(record);
  const Colour text = ui::systemColour(selected ? ui::COLOR_HIGHLIGHTTEXT : ui::COLOR_WINDOWTEXT);
  // The system scheme's selection: the desktop's highlight, darkened where its own highlighted
  // text would be hard to read on it.
  const Colour background = selected ? ThemeColours::colour(0, ThemeColours::kSelectedBackground)
                                     : ui::systemColour(ui::COLOR_WINDOW);
  const Colour lastLine = selected ? text : ui::systemColour(ui::COLOR_GRAYTEXT);
  const auto texts = [&](ui::DeviceContext& dc, const RowFrame& frame) {
    const int h = frame.headerHeight;
    const int b = frame.bodyHeight;
    const std::uint32_t flags = ui::DT_SINGLELINE | ui::DT_NOPREFIX | ui::DT_END_ELLIPSIS;
    const auto line = [&](FontHandle font, Colour colour, int top, int bottom,
                          const std::u16string& value) {
      const ui::ScopedSelect selectedFont(dc, font);
      dc.setTextColour(colour);
      Rect box{frame.textLeft, top, frame.textRight, bottom};
      dc.drawText(value, box, flags);
    };
    const int t = frame.label.top;
    line(headerFont(), text, t, t + h, user->screenName());
    line(bodyFont(), text, t + h, t + h + b, user->name());
    line(bodyFont(), text, t + 2 * h, t + 2 * h + 2 * b,
         text::formatted(res::pluralString(kFollowersText, user->followersCount()),
                         {user->followersCount()}));
    line(bodyFont(), lastLine, t + 3 * h, t + 3 * h + 3 * b, user->location());
  };
  return DrawPictureRow(record, *user, background, texts);
}
