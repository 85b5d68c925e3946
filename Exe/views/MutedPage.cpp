// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/views/MutedPage.h"

#include "Exe/timeline/MuteList.h"
#include "Platform/base/Text.h"
#include "Platform/res/Resources.h"
#include "Platform/ui/Controls.h"
#include "Platform/ui/MessageBox.h"
#include "Platform/ui/Messages.h"
#include "Platform/ui/Screen.h"
#include "Platform/ui/Window.h"
#include "Shared/ui/Layout.h"

namespace {

constexpr int kKindNames[] = {1152, 1153, 1154, 1155};  // in MuteKind's order
constexpr int kEmptyText = 1156;
constexpr int kRowFormat = 1157;
constexpr int kMutedNotice = 1158;
constexpr int kUnmutedNotice = 1159;
constexpr int kFailedText = 226;
constexpr int kCaption = 150;

}  // namespace

MutedPage::MutedPage(MuteList& mutes)
    : DialogBase({.templateId = kTemplateId, .menuBarId = kMenuBarId, .titleString = kTitleString}),
      mutes_(mutes) {
  const auto hasRows = [this] { return !list_.rows.empty(); };
  commands().Add({
      {kAdd, [this](int) { Add(false); }},
      {kAddProgram, [this](int) { Add(true); }},
      {kRemove, [this](int) { RemoveSelected(); }, hasRows},
  });
}

MutedPage::~MutedPage() = default;

MuteKind MutedPage::KindOfTyped(std::u16string_view typed) {
  while (!typed.empty() && typed.front() == u' ') typed.remove_prefix(1);
  if (!typed.empty() && typed.front() == u'@') return MuteKind::User;
  if (!typed.empty() && typed.front() == u'#') return MuteKind::Hashtag;
  return MuteKind::Word;
}

bool MutedPage::OnInit() {
  if (FAILED(list_.AttachList(Control(kListControlId)))) return false;
  list_.SetEmptyText(res::string(kEmptyText));
  Fill(0);
  ui::sendMessage(window(), WM_SIZE, SIZE_RESTORED, 0);
  return true;
}

// Return in the edit adds what was typed; with nothing typed it closes the page.
void MutedPage::OnOk() {
  if (ui::text(Control(kEdit)).empty()) {
    DialogBase::OnOk();
  } else {
    Add(false);
  }
}

void MutedPage::OnSize(int, int) {
  StretchAcross(window(), {kLabel, kEdit, kListControlId});
  StretchToBottom(window(), kListControlId);
}

LResult MutedPage::RouteToControls(WindowHandle window, MessageId message, WParam wParam,
                                   LParam lParam, bool& handled) {
  // The list shares the page with the edit: the page lays both out, not the list itself.
  if (message == WM_SIZE) return 0;
  return list_.RouteParentMessage(window, message, wParam, lParam, handled);
}

void MutedPage::Add(bool asProgram) {
  const std::u16string typed = ui::text(Control(kEdit));
  const MuteKind kind = asProgram ? MuteKind::Program : KindOfTyped(typed);
  const std::u16string value = MuteList::Normalised(kind, typed);
  if (value.empty()) return;  // nothing typed: nothing to add, and nothing lost
  const HRESULT result = mutes_.Add(kind, value);
  if (FAILED(result)) {
    ui::messageBox(window(), res::string(kFailedText), res::string(kCaption),
                   ui::MB_OK | ui::MB_ICONWARNING);
    return;
  }
  ui::setText(Control(kEdit), u"");
  int select = 0;
  Fill(0);
  for (std::size_t i = 0; i < list_.rows.size(); ++i) {
    if (list_.rows[i].first == kind && text::equalsIgnoreCase(list_.rows[i].second, value)) {
      select = static_cast<int>(i);
    }
  }
  list_.SelectItem(select);
  Say(kMutedNotice, value);
}

void MutedPage::RemoveSelected() {
  const int selected = list_.GetSelectedIndex();
  if (selected < 0 || static_cast<std::size_t>(selected) >= list_.rows.size()) return;
  const auto [kind, value] = list_.rows[static_cast<std::size_t>(selected)];
  if (FAILED(mutes_.Remove(kind, value))) {
    ui::messageBox(window(), res::string(kFailedText), res::string(kCaption),
                   ui::MB_OK | ui::MB_ICONWARNING);
    return;
  }
  Fill(selected);
  Say(kUnmutedNotice, value);
}

void MutedPage::Fill(int select) {
  list_.rows.clear();
  for (MuteKind kind : kMuteKinds) {
    for (const std::u16string& value : mutes_.Values(kind)) list_.rows.emplace_back(kind, value);
  }
  list_.SetRedraw(false);
  list_.ClearItems();
  for (std::size_t i = 0; i < list_.rows.size(); ++i) {
    list_.InsertItem(static_cast<int>(i), u"", static_cast<LParam>(i + 1));
  }
  list_.SetRedraw(true);
  const int count = static_cast<int>(list_.rows.size());
  if (count > 0) list_.SelectItem(select < count ? select : count - 1);
  if (list_.window()) ui::invalidate(list_.window());
}

// A change says so in passing, on the line above the rows.
void MutedPage::Say(int stringId, std::u16string_view what) {
  const std::u16string line = text::formatted(res::string(stringId), {std::u16string(what).c_str()});
  ui::listview::setNotice(list_.window(), line, ui::systemColour(ui::COLOR_GRAYTEXT));
}

std::u16string MutedPage::Rows::RowText(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= rows.size()) return {};
  const auto& [kind, value] = rows[static_cast<std::size_t>(index)];
  const std::u16string kindName(res::string(kKindNames[static_cast<int>(kind)]));
  return text::formatted(res::string(kRowFormat), {kindName.c_str(), value.c_str()});
}

HRESULT MutedPage::Rows::DrawItem(const DrawItemRecord& record) {
  if (record.itemId < 0 || static_cast<std::size_t>(record.itemId) >= rows.size()) {
    return E_INVALIDARG;
  }
  return DrawTextRow(record, RowText(record.itemId));
}

std::u16string MutedPage::Rows::AccessibleText(int index) const { return RowText(index); }
