// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/shell/OutboxDialog.h"

#include "Platform/base/Text.h"
#include "Platform/res/Resources.h"
#include "Platform/ui/MessageBox.h"
#include "Platform/ui/Window.h"
#include "Shared/ui/DialogHelpers.h"
#include "Shared/ui/WaitCursor.h"

namespace {

constexpr int kCaption = 150;
constexpr int kTitle = 1113;
constexpr int kEmpty = 1114;
constexpr int kMessageRow = 1115;  // "%s": recipient, "%s": text
constexpr int kRefusedRow = 1116;  // "%s": the row, "%s": what the server said
constexpr int kDeleteQuestion = 1121;
constexpr int kStillUnreachable = 1122;
constexpr int kServerSaid = 1100;
constexpr int kFailure = 226;

}  // namespace

OutboxDialog::OutboxDialog(OutboxRetry& outbox)
    : DialogBase({.templateId = kTemplateId, .menuBarId = kMenuBarId, .titleString = kTitle}),
      outbox_(outbox),
      list_(*this) {
  const auto selected = [this] { return HasSelection(); };
  commands().Add({
      {kSendNowCommand, [this](int) { SendSelected(); }, selected},
      {kEditCommand, [this](int) { EditSelected(); }, selected},
      {kDeleteCommand, [this](int) { DeleteSelected(); }, selected},
  });
}

OutboxDialog::~OutboxDialog() = default;

std::u16string OutboxDialog::RowText(const outbox::QueuedPost& post) {
  std::u16string row = post.text;
  if (post.kind == outbox::PostKind::Message) {
    row = text::formatted(res::string(kMessageRow), {post.recipient.c_str(), post.text.c_str()});
  }
  if (!post.refusal.empty()) {
    row = text::formatted(res::string(kRefusedRow), {row.c_str(), post.refusal.c_str()});
  }
  return row;
}

void OutboxDialog::PostList::ActivateItem(int index) {
  if (index >= 0) dialog_.EditSelected();
}

HRESULT OutboxDialog::PostList::DrawItem(const DrawItemRecord& record) {
  const outbox::QueuedPost* post = dialog_.PostAt(record.itemId);
  if (!post) return E_FAIL;
  return DrawTextRow(record, RowText(*post));
}

LResult OutboxDialog::RouteToControls(WindowHandle window, MessageId message, WParam wParam,
                                      LParam lParam, bool& handled) {
  return list_.RouteParentMessage(window, message, wParam, lParam, handled);
}

bool OutboxDialog::OnInit() {
  if (FAILED(list_.AttachList(Control(kListControlId)))) return false;
  if (FAILED(list_.SetEmptyText(res::string(kEmpty)))) return false;
  FillList();
  return true;
}

void OutboxDialog::FillList() {
  const int selected = list_.GetSelectedIndex();
  while (list_.ItemCount() > 0) list_.DeleteItem(list_.ItemCount() - 1);
  posts_ = outbox_.Waiting();
  for (std::size_t i = 0; i < posts_.size(); ++i) {
    if (list_.InsertItem(list_.ItemCount(), RowText(posts_[i]), static_cast<LParam>(i)) < 0) break;
  }
  if (list_.ItemCount() > 0) {
    list_.SelectItem(std::min(std::max(selected, 0), list_.ItemCount() - 1));
  }
}

// OK acts on the selected row as Return does; without one the dialog stays open.
void OutboxDialog::OnOk() { EditSelected(); }

const outbox::QueuedPost* OutboxDialog::PostAt(int index) const {
  if (index < 0) return nullptr;
  const auto at = static_cast<std::size_t>(list_.GetItemRecord(index));
  return at < posts_.size() ? &posts_[at] : nullptr;
}

void OutboxDialog::SendSelected() {
  const outbox::QueuedPost* post = PostAt(list_.GetSelectedIndex());
  if (!post) return;
  std::u16string refusal;
  HRESULT hr = S_OK;
  {
    const WaitCursor cursor;
    hr = outbox_.SendOne(post->name, refusal);
  }
  FillList();
  if (hr == S_OK) return;
  std::u16string said = res::string(hr == S_FALSE ? kStillUnreachable : kFailure);
  if (FAILED(hr) && !refusal.empty()) said = text::formatted(res::string(kServerSaid), {refusal});
  ui::messageBox(window(), said, res::string(kCaption), ui::MB_OK | ui::MB_ICONWARNING);
}

void OutboxDialog::EditSelected() {
  const outbox::QueuedPost* post = PostAt(list_.GetSelectedIndex());
  if (!post) return;
  toEdit_ = *post;
  End(IDOK);
}

void OutboxDialog::DeleteSelected() {
  const outbox::QueuedPost* post = PostAt(list_.GetSelectedIndex());
  if (!post) return;
  if (ui::messageBox(window(), res::string(kDeleteQuestion), res::string(kCaption),
                     ui::MB_YESNO | ui::MB_ICONQUESTION) != IDYES) {
    return;
  }
  outbox_.store().Remove(post->name);
  FillList();
}
