// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/views/TimelineDialog.h"

#include "Exe/net/ServiceClient.h"
#include "Exe/views/ConversationDialog.h"
#include "Exe/views/StatusView.h"
#include "Exe/views/WorkerWait.h"
#include "Platform/ui/Menu.h"
#include "Platform/ui/Window.h"
#include "Shared/ui/DialogHelpers.h"

namespace {
constexpr int kAccelerators = 401;  // F5 and Ctrl+R refresh
}

TimelineDialog::TimelineDialog(const UserViewContext& context, TimelineKind kind, int menuBarId)
    : DialogBase({.templateId = kTemplateId, .menuBarId = menuBarId}),
      context_(context),
      store_(kind, &context.client),
      list_(context.client, context.settings, *this) {
  commands().Add({kRefresh, [this](int) { list_.reload(); }});  // nothing while a load runs
  list_.setMuteList(context.host.Mutes());
}

MuteList* TimelineDialog::Mutes() { return context_.host.Mutes(); }

void TimelineDialog::BlocksChanged() {
  if (!list_.busy()) store_.setMergeMode(false);
  context_.host.BlocksChanged();
}

TimelineDialog::~TimelineDialog() { StopList(); }

// The workers use this host and the service client, and reach the list through this thread, so it
// serves them until they are done.
void TimelineDialog::StopList() {
  WaitForWorkersToEnd([this] {
    list_.stopAvatarWorker();  // also a run the load started meanwhile
    return list_.workersRunning();
  });
}

LResult TimelineDialog::RouteToControls(WindowHandle window, MessageId message, WParam wParam,
                                        LParam lParam, bool& handled) {
  return list_.RouteParentMessage(window, message, wParam, lParam, handled);
}

bool TimelineDialog::StartList() {
  if (FAILED(list_.ApplyDisplaySettings(false))) return false;
  if (FAILED(list_.AttachList(Control(kListControlId)))) return false;
  ui::installAccelerators(window(), kAccelerators);
  return SUCCEEDED(list_.startLoad(&store_, true, false));
}

void TimelineDialog::OnOk() {
  if (IsPocketPC()) {
    End(IDOK);
  } else {
    list_.ActivateItem(list_.GetSelectedIndex());
  }
}

void TimelineDialog::OnCancel() {
  if (list_.busy()) return;
  DialogBase::OnCancel();
}

// The main window's timed refresh belongs to its own timelines.
HRESULT TimelineDialog::ArmWakeUp(std::int32_t) { return S_OK; }

void TimelineDialog::EnableLeftSoftKey() {}

HRESULT TimelineDialog::Compose(const char16_t* text, const char16_t* replyId) {
  return context_.host.Compose(text, replyId);
}

HRESULT TimelineDialog::Retweet(const char16_t* screenName, const char16_t* text,
                                const char16_t* statusId) {
  return context_.host.Retweet(screenName, text, statusId);
}

HRESULT TimelineDialog::ComposeDirect(const char16_t* recipient) {
  return context_.host.ComposeDirect(recipient);
}

HRESULT TimelineDialog::ShowUserAndAct(WindowHandle owner, const char16_t* screenName) {
  return context_.host.ShowUserAndAct(owner, screenName);
}

StatusAction TimelineDialog::ShowStatus(WindowHandle owner,
                                        const std::shared_ptr<StatusItem>& status,
                                        TimelineKind kind) {
  return ShowStatusView(context_, owner, status, kind);
}

HRESULT TimelineDialog::ShowConversation(WindowHandle owner,
                                         const std::shared_ptr<StatusItem>& status) {
  return ::ShowConversation(context_, owner, status);
}
