// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/views/ConversationDialog.h"

#include <utility>

#include "Exe/timeline/StatusItem.h"
#include "Platform/res/Resources.h"
#include "Platform/ui/Window.h"

ConversationDialog::ConversationDialog(const UserViewContext& context,
                                       std::shared_ptr<StatusItem> status)
    : TimelineDialog(context, TimelineKind::Conversation), status_(std::move(status)) {}

HRESULT TimelineListHost::ShowConversation(WindowHandle, const std::shared_ptr<StatusItem>&) {
  return E_NOTIMPL;
}

HRESULT ShowConversation(const UserViewContext& context, WindowHandle owner,
                         const std::shared_ptr<StatusItem>& status) {
  if (!status) return E_INVALIDARG;
  ConversationDialog dialog(context, status);
  return dialog.Run(owner) < 0 ? E_FAIL : S_OK;
}

bool ConversationDialog::OnInit() {
  if (FAILED(store().setThreadOf(status_))) return false;
  list().selectOnLoad(status_->id());
  if (!StartList()) return false;
  return ui::setText(window(), res::string(kTitleString));
}
