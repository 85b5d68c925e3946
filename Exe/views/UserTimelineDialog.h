#pragma once
// One user's timeline in a full-screen list drawn like the main timelines: loaded when the dialog
// opens and again with the refresh key (F5, or Refresh in the menu); a row opens the status view.
// The dialog stands in for the main window as the list's host: composing and the status view go
// to the main window, and the list's loads leave the main window's timed refresh alone.
//
// Closing is refused while a load runs; the dialog object waits for the list's workers to end
// before it goes (for the picture worker, only until the picture it is fetching has arrived).
#include <cstdint>
#include <memory>

#include "Exe/timeline/TimelineStore.h"
#include "Exe/views/TimelineList.h"
#include "Exe/views/TimelineListHost.h"
#include "Exe/views/UserViewContext.h"
#include "Platform/base/WindowHandle.h"
#include "Shared/ui/DialogBase.h"

class UserItem;

class UserTimelineDialog : public DialogBase, public TimelineListHost {
 public:
  static constexpr int kTemplateId = 455;
  static constexpr int kMenuBarId = 408;
  static constexpr int kRefresh = 521;

  // user: borrowed for the dialog's run.
  UserTimelineDialog(const UserViewContext& context, const UserItem& user);
  ~UserTimelineDialog() override;

  std::intptr_t Run(WindowHandle owner) { return DialogBase::Run(owner); }
  TimelineList& list() { return list_; }
  TimelineStore& store() { return store_; }

  // TimelineListHost.
  HRESULT ArmWakeUp(std::int32_t arm) override;
  void EnableLeftSoftKey() override;
  HRESULT Compose(const char16_t* text, const char16_t* replyId) override;
  HRESULT Retweet(const char16_t* screenName, const char16_t* text,
                  const char16_t* statusId) override;
  HRESULT ComposeDirect(const char16_t* recipient) override;
  HRESULT ShowUserAndAct(WindowHandle owner, const char16_t* screenName) override;
  StatusAction ShowStatus(WindowHandle owner, const std::shared_ptr<StatusItem>& status,
                          TimelineKind kind) override;

 private:
  bool OnInit() override;
  void OnOk() override;
  void OnCancel() override;
  LResult RouteToControls(WindowHandle window, MessageId message, WParam wParam, LParam lParam,
                          bool& handled) override;

  UserViewContext context_;
  const UserItem& user_;
  TimelineStore store_;
  TimelineList list_;
};
