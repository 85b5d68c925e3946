// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a timeline list asks of the window that holds it (the main window, the user timeline
// dialog). Each call is made on the user-interface thread unless it says otherwise.
#include <cstdint>
#include <memory>

#include "Exe/timeline/TimelineKind.h"
#include "Exe/timeline/TimelineStore.h"
#include "Exe/views/StatusAction.h"
#include "Platform/base/Result.h"
#include "Platform/base/WindowHandle.h"

class MuteList;
class StatusItem;

class TimelineListHost {
 public:
  virtual ~TimelineListHost() = default;

  // arm 0 clears the timed refresh, 1 sets it again. Also called on the refresh workers.
  virtual HRESULT ArmWakeUp(std::int32_t arm) = 0;
  // A load ended: the left soft key (command 502) may be used again.
  virtual void EnableLeftSoftKey() = 0;

  // Opens the compose dialog with text, replying to replyId (null: a new status).
  virtual HRESULT Compose(const char16_t* text, const char16_t* replyId) = 0;
  // Retweets the status, as an "RT" status or through the service, as the settings say.
  virtual HRESULT Retweet(const char16_t* screenName, const char16_t* text,
                          const char16_t* statusId) = 0;
  virtual HRESULT ComposeDirect(const char16_t* recipient) = 0;
  // Opens the profile of screenName and carries out what the user chooses there.
  virtual HRESULT ShowUserAndAct(WindowHandle owner, const char16_t* screenName) = 0;

  // Shows status (of a timeline of kind) in the status view, modally over owner, and returns what
  // the user chose there. A host without a status view returns StatusAction::None.
  virtual StatusAction ShowStatus(WindowHandle owner, const std::shared_ptr<StatusItem>& status,
                                  TimelineKind kind) = 0;
  // A load failed for failure (not the credentials, which the service client handles). Called on
  // the load worker. True when the host told the user itself (a sign-in whose address turned out
  // wrong asks again); false leaves the list's general message.
  virtual bool SignInLoadFailed(TimelineStore::Failure) { return false; }

  // Shows the thread of status modally over owner. A host without one returns E_NOTIMPL.
  virtual HRESULT ShowConversation(WindowHandle owner, const std::shared_ptr<StatusItem>& status);
  // The count of unread entries of a timeline changed (TimelineList::unreadCount). The base does
  // nothing.
  virtual void UnreadChanged() {}
  // The signed-in account's mutes; null for a host that keeps none.
  virtual MuteList* Mutes() { return nullptr; }
  // The signed-in user blocked or unblocked someone: the timelines' next refresh replaces what
  // they hold instead of adding to it, so that the blocked user's statuses leave them.
  virtual void BlocksChanged() {}
};
