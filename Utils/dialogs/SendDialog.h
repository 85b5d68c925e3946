// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The base of the dialogs that send one write to the service with the user's credentials: the
// compose, direct-message and retweet dialogs. It owns what they would otherwise repeat: the send
// command's row, the worker the request runs on, the busy state while it runs (the send key grey,
// a further send ignored, Cancel refused), the wait cursor meanwhile, the failure's message with
// the dialog left open as it was, and, on success, the confirmation (when there is one) and the
// end with IDOK. The busy state and the end of every run are handled on the user-interface
// thread; only the subclass's request runs on the worker.
//
// A subclass overrides:
//   SendRequest   - sends its write on transport, whose credentials are already set; runs on the
//                   worker thread, so its window calls (reading the text) go to the
//                   user-interface thread. Its result decides the end.
// A subclass may override:
//   HasSomethingToSend - whether the send key may be pressed when not busy (text typed); the
//                   base: always.
//   OnSend        - the send command; the base starts the send when there is something to send.
//                   A subclass that waits for something first (a position) calls StartSend later.
//   OnBusyChanged - greys or frees what is its own (the text read-only, the counter) as the
//                   dialog becomes busy or free; the base's keys are already up to date.
//   MayCancel     - whether Cancel may act now; the base: while not busy. It greys the Cancel key
//                   and refuses Cancel, Escape and Back otherwise.
//   OnCancel      - what an allowed Cancel does; the base ends with IDCANCEL.
//   OnSent        - after a successful send, on the user-interface thread, before the end.
//   PostToQueue   - what to keep in the outbox when the send meets a server that cannot be
//                   reached (no answer, 502, 503, 504): the kind and text with its reply id,
//                   recipient or position; the base fills in the account, service and time, keeps
//                   it, says so and ends with kQueued. None (the base): such a failure is shown
//                   like any other.
// A subclass that writes text keeps drafts of it: KeepDrafts in its constructor, SavedDraft to
// offer the stored one in OnInit, DraftChanged on every change. The base then removes the draft
// after a successful send, asks on Cancel (EndCancelled) whether to keep what is written, and
// takes the draft's timer from WM_TIMER (a subclass's OnMessage passes on what it does not take).
// A subclass must not touch:
//   the rows of the send command and of IDCANCEL, the worker and the busy flag: it calls
//   StartSend, StartWork, SetBusy and RefreshSendKey instead. A subclass whose request or work
//   uses its own members calls WaitForWorker first in its destructor: the base's own wait comes
//   only after those members are gone.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/base/Result.h"
#include "Platform/http/Timeouts.h"
#include "Shared/http/HttpTransport.h"
#include "Shared/http/ServerRefusal.h"
#include "Shared/outbox/OutboxStore.h"
#include "Shared/ui/DialogBase.h"
#include "Shared/ui/WaitCursor.h"
#include "Utils/dialogs/DialogWorker.h"
#include "Utils/dialogs/DraftKeeper.h"

struct SendSetup {
  int sendCommand = 0;
  const char16_t* userName = nullptr;  // borrowed for the dialog's life
  const char16_t* password = nullptr;  // borrowed for the dialog's life
  http::Timeouts timeouts = {};
  int sentMessage = 0;  // the confirmation shown on success; 0: the dialog ends silently
};

class SendDialog : public DialogBase {
 public:
  // How the dialog ends when its post went to the outbox instead of the server.
  static constexpr std::intptr_t kQueued = 100;

  SendDialog(DialogSetup dialog, SendSetup send);
  ~SendDialog() override;

  bool busy() const { return busy_.load(); }

 protected:
  virtual HRESULT SendRequest(HttpTransport& transport) = 0;
  virtual bool HasSomethingToSend() const { return true; }
  virtual void OnSend();
  virtual void OnBusyChanged(bool busy) {}
  virtual bool MayCancel() const { return !busy(); }
  void OnCancel() override;
  virtual void OnSent() {}
  virtual std::optional<outbox::QueuedPost> PostToQueue() const { return std::nullopt; }
  bool OnMessage(MessageId message, WParam wParam, LParam lParam, LResult& result) override;

  // Keeps drafts of what is written for slot; current reads it (user-interface thread). baseline
  // is the text the dialog opens with.
  void KeepDrafts(dialogs::DraftSlot slot, std::function<dialogs::Draft()> current,
                  std::u16string baseline);
  // The stored draft of the slot; none without drafts.
  std::optional<dialogs::Draft> SavedDraft() const;
  // Notes a change of what is written; ignored while busy, when the text is the service's or the
  // worker's (a location post's waiting text), not the user's.
  void DraftChanged();
  // Ends with IDCANCEL once the draft question, if there is one, has been answered.
  void EndCancelled();

  // Starts the send unless one is running (two quick presses start one send).
  void StartSend();
  // Runs work on the worker with the wait cursor showing; then, on the user-interface thread,
  // puts the cursor back and hands work's result to done. The caller marks the dialog busy before
  // and done frees it. False (nothing started) while a run is going or when no worker can be had.
  bool StartWork(std::function<HRESULT()> work, std::function<void(HRESULT)> done);
  // Marks the dialog busy or free and brings the keys and the subclass's controls up to date.
  // User-interface thread.
  void SetBusy(bool busy);
  // Enables the send key when not busy and there is something to send.
  void RefreshSendKey();
  // Shows on counter how many of maxChars characters are left in edit (a screen reader hears
  // "N characters left"; kNoTextLimit: no count, the counter is hidden), then brings the send key
  // up to date.
  void ShowCharactersLeft(int edit, int counter, int maxChars);
  // A warning box with the dialogs' caption.
  void Warn(int stringId);
  const SendSetup& sendSetup() const { return send_; }
  // Waits for a run still going; a subclass whose run uses its own members calls it in its
  // destructor.
  void WaitForWorker() { worker_.Wait(); }

 private:
  HRESULT SendWithCredentials();
  void SendEnded(HRESULT result);
  // Keeps what could not be sent in the outbox, says so and ends; false when there is nothing to
  // keep or it could not be stored (the failure is then shown as usual).
  bool Queue();
  void WarnText(std::u16string_view text);

  const SendSetup send_;
  std::unique_ptr<dialogs::DraftKeeper> drafts_;  // null: the dialog keeps no drafts
  std::atomic<bool> busy_{false};
  // What the server said when it refused the last send: written by the worker before the run's
  // end is handed to the user-interface thread, read there.
  std::optional<ServerRefusal> refusal_;
  // Whether the last send failed for want of a server that answers; written and read like
  // refusal_.
  bool unreachable_ = false;
  // Shown from the start of a run to its end, on the user-interface thread.
  std::optional<WaitCursor> cursor_;
  // Last member: destroyed first, so a run still going ends while the fields above exist.
  dialogs::DialogWorker worker_;
};
