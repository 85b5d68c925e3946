// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The thread of one status in a timeline dialog titled "Conversation", oldest first, with the
// opened status selected. A grey line under the title says so when the chain of replies breaks
// off (a status in it was deleted or is not public).
#include <memory>

#include "Exe/views/TimelineDialog.h"

class StatusItem;

class ConversationDialog final : public TimelineDialog {
 public:
  static constexpr int kTitleString = 1090;

  // status: shared with the list it was opened from.
  ConversationDialog(const UserViewContext& context, std::shared_ptr<StatusItem> status);
  ~ConversationDialog() override { StopList(); }

 private:
  bool OnInit() override;

  std::shared_ptr<StatusItem> status_;
};

// Runs the conversation of status over owner.
HRESULT ShowConversation(const UserViewContext& context, WindowHandle owner,
                         const std::shared_ptr<StatusItem>& status);
