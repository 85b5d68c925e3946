// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A timeline of its own in a full-screen list drawn like the main timelines (one user's statuses,
// a conversation): loaded when the dialog opens and again with the refresh key (F5, Ctrl+R, or
// Refresh in the menu); a row opens the status view. The dialog stands in for the main window as
// the list's host: composing and the status view go to the main window, and the list's loads
// leave the main window's timed refresh alone.
//
// Closing is refused while a load runs; the dialog object waits for the list's workers to end
// before it goes (for the picture worker, only until the picture it is fetching has arrived).
//
// A subclass overrides:
//   OnInit - prepares store() for its timeline and the window's title, then calls StartList().
//   the destructor - calls StopList() first: the workers call the host's functions until they
//                    end, so they must end while the whole object still exists.
// A subclass must not touch:
//   the host functions and the list's routing; they are the same for every timeline dialog.
#include <cstdint>
#include <memory>

#include "Exe/timeline/TimelineStore.h"
#include "Exe/views/TimelineList.h"
#include "Exe/views/TimelineListHost.h"
#include "Exe/views/UserViewContext.h"
#include "Platform/base/WindowHandle.h"
#include "Shared/ui/DialogBase.h"

class TimelineDialog : public DialogBase, public TimelineListHost {
 public:
  static constexpr int kTemplateId = 455;
  static constexpr int kMenuBarId = 408;
  static constexpr int kRefresh = 521;

  // menuBarId: the dialog's soft-key bar (a subclass with commands of its own has its own bar).
  TimelineDialog(const UserViewContext& context, TimelineKind kind, int menuBarId = kMenuBarId);
  ~TimelineDialog() override;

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
  HRESULT ShowConversation(WindowHandle owner, const std::shared_ptr<StatusItem>& status) override;
  MuteList* Mutes() override;
  void BlocksChanged() override;

 protected:
  // Attaches the list and starts the first load of store(); false when either cannot be done.
  bool StartList();
  // Waits until the list's workers have ended, serving what they ask of this thread meanwhile
  // (the picture worker ends after the picture it is at). Safe to call more than once.
  void StopList();
  const UserViewContext& context() const { return context_; }

 private:
  void OnOk() override;
  void OnCancel() override;
  LResult RouteToControls(WindowHandle window, MessageId message, WParam wParam, LParam lParam,
                          bool& handled) override;

  UserViewContext context_;
  TimelineStore store_;
  TimelineList list_;
};
