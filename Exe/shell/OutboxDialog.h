// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The outbox dialog: the signed-in account's posts that wait to be sent, oldest first, each row its
// text (a message with its recipient, a refused post with what the server said). Send now sends
// the selected post at once, Delete throws it away after asking, and Edit (also Return on a row)
// hands it back to be written again: the dialog ends and the caller opens the writing dialog with
// it (toEdit).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Exe/shell/OutboxRetry.h"
#include "Exe/views/OwnerDrawList.h"
#include "Shared/outbox/OutboxStore.h"
#include "Shared/ui/DialogBase.h"

class OutboxDialog : public DialogBase {
 public:
  static constexpr int kTemplateId = 466;
  static constexpr int kMenuBarId = 417;
  static constexpr int kSendNowCommand = 541;
  static constexpr int kEditCommand = 542;
  static constexpr int kDeleteCommand = 543;

  // Borrowed; it must outlive the dialog.
  explicit OutboxDialog(OutboxRetry& outbox);
  ~OutboxDialog() override;

  // IDOK with toEdit() after Edit, otherwise IDCANCEL.
  using DialogBase::Run;
  const std::optional<outbox::QueuedPost>& toEdit() const { return toEdit_; }
  int rowCount() const { return list_.ItemCount(); }

  // A row's text as the list shows it.
  static std::u16string RowText(const outbox::QueuedPost& post);

 private:
  class PostList : public OwnerDrawList {
   public:
    explicit PostList(OutboxDialog& dialog) : dialog_(dialog) {}
    void ActivateItem(int index) override;
    HRESULT DrawItem(const DrawItemRecord& record) override;

   private:
    OutboxDialog& dialog_;
  };

  bool OnInit() override;
  void OnOk() override;
  LResult RouteToControls(WindowHandle window, MessageId message, WParam wParam, LParam lParam,
                          bool& handled) override;
  void FillList();
  const outbox::QueuedPost* PostAt(int index) const;
  void SendSelected();
  void EditSelected();
  void DeleteSelected();
  bool HasSelection() const { return list_.GetSelectedIndex() >= 0; }

  OutboxRetry& outbox_;
  std::vector<outbox::QueuedPost> posts_;  // the rows' records, by index
  PostList list_;
  std::optional<outbox::QueuedPost> toEdit_;
};
