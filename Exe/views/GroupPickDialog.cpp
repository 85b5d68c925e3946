// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/views/GroupPickDialog.h"

#include "Exe/net/ServiceClient.h"
#include "Exe/timeline/TimelineKey.h"
#include "Exe/views/BrowsePromptDialog.h"
#include "Platform/base/Text.h"
#include "Platform/res/Resources.h"
#include "Platform/ui/Controls.h"
#include "Platform/ui/Screen.h"
#include "Shared/ui/WaitCursor.h"

namespace {

constexpr int kTitle = 1195;
constexpr int kNoGroups = 1196;
constexpr int kNotListed = 1197;
constexpr int kTypeHint = 1201;
constexpr int kNamedRow = 1200;   // "%s": "!nickname", "%s": full name
constexpr int kMemberRow = 1181;  // "%s": the row

}  // namespace

GroupPickDialog::GroupPickDialog(ServiceClient& client)
    : DialogBase({.templateId = kTemplateId, .menuBarId = kMenuBarId, .titleString = kTitle}),
      client_(client),
      list_(*this) {
  // Open, on the key and in the menu, is greyed while no row is selected.
  commands().Add({{IDOK, [this](int) { OnOk(); }, [this] { return list_.GetSelectedIndex() >= 0; }},
                  {kTypeName, [this](int) { TypeName(); }}});
}

GroupPickDialog::~GroupPickDialog() = default;

std::u16string GroupPickDialog::RowText(const ServerGroup& group) {
  std::u16string row = u"!" + group.nickname;
  // A full name that only repeats the nickname says nothing more.
  if (!group.fullName.empty() && group.fullName != group.nickname) {
    row = text::formatted(res::string(kNamedRow), {row.c_str(), group.fullName.c_str()});
  }
  return group.member ? text::formatted(res::string(kMemberRow), {row.c_str()}) : row;
}

HRESULT GroupPickDialog::GroupRows::DrawItem(const DrawItemRecord& record) {
  const std::size_t index = static_cast<std::size_t>(record.itemId);
  if (index >= dialog_.groups_.size()) return E_FAIL;
  return DrawTextRow(record, RowText(dialog_.groups_[index]));
}

LResult GroupPickDialog::RouteToControls(WindowHandle window, MessageId message, WParam wParam,
                                         LParam lParam, bool& handled) {
  return list_.RouteParentMessage(window, message, wParam, lParam, handled);
}

bool GroupPickDialog::OnInit() {
  if (FAILED(list_.AttachList(Control(kListControlId)))) return false;
  if (FAILED(list_.SetEmptyText(res::string(kTypeHint)))) return false;
  Fill();
  return true;
}

HRESULT GroupPickDialog::Fill() {
  list_.ClearItems();
  HRESULT hr = S_OK;
  {
    const WaitCursor wait;
    hr = client_.requestGroups(groups_);
  }
  // The line above the rows says what the list holds when it holds nothing, and why; it is a
  // control's text, which a screen reader reads, where an empty list has no row to read.
  if (FAILED(hr)) groups_.clear();
  const std::u16string line = FAILED(hr)        ? res::string(kNotListed)
                              : groups_.empty() ? res::string(kNoGroups)
                                                : u"";
  ui::listview::setNotice(list_.window(), line, ui::systemColour(ui::COLOR_GRAYTEXT));
  list_.SetRedraw(false);
  for (std::size_t i = 0; i < groups_.size(); ++i) {
    if (list_.InsertItem(list_.ItemCount(), RowText(groups_[i]), static_cast<LParam>(i)) < 0) {
      break;
    }
  }
  list_.SetRedraw(true);
  if (list_.ItemCount() > 0) list_.SelectItem(0);
  EnableSoftKey(IDOK, list_.ItemCount() > 0);
  return hr;
}

bool GroupPickDialog::Choose(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= groups_.size()) return false;
  // A nickname the server gave that is no key a group timeline takes is not opened.
  const std::optional<std::u16string> key =
      TimelineKeyOf(TimelineKind::Group, groups_[static_cast<std::size_t>(index)].nickname);
  if (!key) return false;
  chosen_ = *key;
  End(IDOK);
  return true;
}

void GroupPickDialog::OnOk() { Choose(list_.GetSelectedIndex()); }

void GroupPickDialog::TypeName() {
  std::u16string key;
  if (PromptTimelineKey(window(), TimelineKind::Group, key) != S_OK) return;
  chosen_ = key;
  End(IDOK);
}

HRESULT PickGroup(ServiceClient& client, WindowHandle owner, std::u16string& outKey) {
  outKey.clear();
  GroupPickDialog picker(client);
  const std::intptr_t result = picker.Run(owner);
  if (result < 0) return E_FAIL;
  if (result != IDOK) return S_FALSE;
  outKey = picker.chosen();
  return S_OK;
}
