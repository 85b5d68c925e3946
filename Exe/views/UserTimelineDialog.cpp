#include "Exe/views/UserTimelineDialog.h"

#include <string>

#include "Exe/net/ServiceClient.h"
#include "Exe/timeline/UserItem.h"
#include "Exe/views/StatusView.h"
#include "Exe/views/WorkerWait.h"
#include "Platform/ui/Menu.h"
#include "Platform/ui/Window.h"
#include "Shared/ui/DialogHelpers.h"

namespace {
constexpr int kAccelerators = 401;  // F5 and Ctrl+R refresh
}

UserTimelineDialog::UserTimelineDialog(const UserViewContext& context, const UserItem& user)
    : DialogBase({.templateId = kTemplateId, .menuBarId = kMenuBarId}),
      context_(context),
      user_(user),
      store_(TimelineKind::UserTimeline, &context.client),
      list_(context.client, context.settings, *this) {}

UserTimelineDialog::~UserTimelineDialog() {
  // The workers use this host and the service client, and reach the list through this thread, so
  // it serves them until they are done. The picture worker ends after the picture it is at.
  WaitForWorkersToEnd([this] {
    list_.stopAvatarWorker();  // also a run the load started meanwhile
    return list_.workersRunning();
  });
}

LResult UserTimelineDialog::RouteToControls(WindowHandle window, MessageId message, WParam wParam,
                                            LParam lParam, bool& handled) {
  return list_.RouteParentMessage(window, message, wParam, lParam, handled);
}

bool UserTimelineDialog::OnInit() {
  if (FAILED(list_.ApplyDisplaySettings(false))) return false;
  if (FAILED(list_.AttachList(Control(kListControlId)))) return false;
  const std::u16string screenName = user_.screenName();
  if (FAILED(store_.setScreenName(screenName.c_str()))) return false;
  ui::installAccelerators(window(), kAccelerators);
  if (FAILED(list_.startLoad(&store_, true, false))) return false;
  // The status view knows only the screen name: an empty title showed the program's name instead.
  const std::u16string& name = user_.name();
  return ui::setText(window(), name.empty() ? screenName : name);
}

void UserTimelineDialog::OnCommand(int id, int code) {
  if (id == kRefresh) {
    list_.reload();  // does nothing while a load runs
    return;
  }
  DialogBase::OnCommand(id, code);
}

void UserTimelineDialog::OnOk() {
  if (IsPocketPC()) {
    End(IDOK);
  } else {
    list_.ActivateItem(list_.GetSelectedIndex());
  }
}

void UserTimelineDialog::OnCancel() {
  if (list_.busy()) return;
  DialogBase::OnCancel();
}

// The main window's timed refresh belongs to its own timelines.
HRESULT UserTimelineDialog::ArmWakeUp(std::int32_t) { return S_OK; }

void UserTimelineDialog::EnableLeftSoftKey() {}

HRESULT UserTimelineDialog::Compose(const char16_t* text, const char16_t* replyId) {
  return context_.host.Compose(text, replyId);
}

HRESULT UserTimelineDialog::Retweet(const char16_t* screenName, const char16_t* text,
                                    const char16_t* statusId) {
  return context_.host.Retweet(screenName, text, statusId);
}

HRESULT UserTimelineDialog::ComposeDirect(const char16_t* recipient) {
  return context_.host.ComposeDirect(recipient);
}

HRESULT UserTimelineDialog::ShowUserAndAct(WindowHandle owner, const char16_t* screenName) {
  return context_.host.ShowUserAndAct(owner, screenName);
}

StatusAction UserTimelineDialog::ShowStatus(WindowHandle owner,
                                            const std::shared_ptr<StatusItem>& status,
                                            TimelineKind kind) {
  return ShowStatusView(context_, owner, status, kind);
}
