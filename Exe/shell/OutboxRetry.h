// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sends the signed-in account's outbox (Shared/outbox/OutboxStore.h) while the program runs. A
// round hands each waiting post, oldest first, to the library's delivery (which checks the
// server for the post before it sends it, so a post whose answer was lost goes out once). A
// round that meets a server that still cannot be reached ends there and the next one is due
// after a back-off that grows from a few seconds to at most kMaxDelayMilliseconds, so a server
// that answers again gets the posts within a minute; a connection that comes back (the state
// store's connection count, which NetworkManager keeps current) starts a round at once. A post
// the server refused waits for the user and is left out of the rounds.
//
// The round runs on a worker thread of its own; everything else happens on the user-interface
// thread, where the window's timer fires and the end of a round is reported (changed).
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Platform/base/Result.h"
#include "Platform/base/WindowHandle.h"
#include "Platform/registry/Watch.h"
#include "Shared/outbox/OutboxStore.h"

class OutboxRetry {
 public:
  static constexpr std::uintptr_t kTimerId = 0x4F42;
  static constexpr unsigned kFirstDelayMilliseconds = 2000;
  static constexpr unsigned kMaxDelayMilliseconds = 30000;

  // Sends one post by name for the account; the result as DeliverQueuedPostFn's.
  using Deliver = std::function<HRESULT(const std::u16string& user, const std::u16string& password,
                                        const std::string& name)>;

  OutboxRetry(Deliver deliver, outbox::OutboxStore store = outbox::OutboxStore::BesideSettings());
  // Waits for a round still going.
  ~OutboxRetry();
  OutboxRetry(const OutboxRetry&) = delete;
  OutboxRetry& operator=(const OutboxRetry&) = delete;

  // The delay before retry attempt (0 for the first) of a round that met no server.
  static unsigned DelayMilliseconds(int attempt);

  // The window whose timer paces the rounds, and what to call when a round changed the outbox.
  // Also starts watching the connection.
  void Attach(WindowHandle window, std::function<void()> changed);
  void Detach();
  // The account the rounds send for, with the service base its posts must have been written for;
  // a round is due at once when posts wait. An empty user stops the rounds.
  void SignedIn(std::u16string user, std::u16string password, std::u16string service);
  // A dialog has just put a post in the outbox: sinceId (the newest id known before its send) is
  // recorded with the account's posts that have none, and the back-off starts afresh.
  void Queued(std::u16string_view sinceId);
  // Starts a round now unless one runs (then one more follows it).
  void RetryNow();
  // Sends the post name at once, after a round still going; refusal gets what the server said
  // when it refused it. The result as Deliver's; E_INVALIDARG when the post is gone by then.
  HRESULT SendOne(const std::string& name, std::u16string& refusal);
  // The window's WM_TIMER; true when it was the outbox's timer, which starts a round.
  bool OnTimer(std::uintptr_t id);

  // The account's posts for its service, oldest first (refused ones too).
  std::vector<outbox::QueuedPost> Waiting() const;
  bool roundRunning() const { return running_.load(); }
  // The delay of the round that is due; 0 when none is.
  unsigned scheduledDelay() const { return scheduled_; }
  const outbox::OutboxStore& store() const { return store_; }

 private:
  void Schedule();
  void RoundEnded(bool unreachable);
  void Join();
  static bool Connected();

  const Deliver deliver_;
  const outbox::OutboxStore store_;
  WindowHandle window_ = nullptr;
  std::function<void()> changed_;
  std::u16string user_;
  std::u16string password_;
  std::u16string service_;
  int attempt_ = 0;
  unsigned scheduled_ = 0;
  bool again_ = false;  // a round was asked for while one ran
  registry::WatchHandle connectionWatch_ = 0;
  std::atomic<bool> running_{false};
  std::thread worker_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
