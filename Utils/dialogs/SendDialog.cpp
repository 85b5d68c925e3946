// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utils/dialogs/SendDialog.h"

#include <utility>

#include "Platform/base/Text.h"
#include "Platform/res/Resources.h"
#include "Platform/ui/MessageBox.h"
#include "Platform/ui/Window.h"
#include "Shared/http/Reachability.h"
#include "Shared/service/ServiceEndpoints.h"
#include "Shared/settings/TextLimit.h"
#include "Utils/api/EntryArguments.h"
#include "Utils/dialogs/DialogStrings.h"
#include "Shared/ui/DoneNote.h"

SendDialog::SendDialog(DialogSetup dialog, SendSetup send)
    : DialogBase(std::move(dialog)), send_(send) {
  commands().Add({
      {send_.sendCommand, [this](int) { OnSend(); }},
      {IDCANCEL, [this](int) { OnCancel(); }, [this] { return MayCancel(); }},
  });
}

SendDialog::~SendDialog() { worker_.Wait(); }

void SendDialog::OnSend() {
  if (!busy() && HasSomethingToSend()) StartSend();
}

// Also reached by the Back key, which no row guards.
void SendDialog::OnCancel() {
  if (MayCancel()) EndCancelled();
}

void SendDialog::EndCancelled() {
  if (drafts_) drafts_->ResolveOnCancel(window());
  End(IDCANCEL);
}

bool SendDialog::OnMessage(MessageId message, WParam wParam, LParam, LResult& result) {
  if (message != WM_TIMER || !drafts_ || !drafts_->OnTimer(window(), wParam)) return false;
  result = 0;
  return true;
}

void SendDialog::KeepDrafts(dialogs::DraftSlot slot, std::function<dialogs::Draft()> current,
                            std::u16string baseline) {
  drafts_ = std::make_unique<dialogs::DraftKeeper>(std::move(slot), std::move(current));
  drafts_->SetBaseline(std::move(baseline));
}

std::optional<dialogs::Draft> SendDialog::SavedDraft() const {
  return drafts_ ? drafts_->Saved() : std::nullopt;
}

void SendDialog::DraftChanged() {
  if (drafts_ && !busy()) drafts_->Changed(window());
}

void SendDialog::StartSend() {
  // Claimed here, on the thread that asks, so that two quick presses start one send.
  if (busy_.exchange(true)) return;
  SetBusy(true);
  const bool started = StartWork([this] { return SendWithCredentials(); },
                                 [this](HRESULT result) { SendEnded(result); });
  if (!started) {
    SetBusy(false);
    Warn(dialogs::kFailure);
  }
}

bool SendDialog::StartWork(std::function<HRESULT()> work, std::function<void(HRESULT)> done) {
  if (worker_.running()) return false;
  cursor_.emplace();
  const bool started = worker_.Start([this, work = std::move(work), done = std::move(done)] {
    const HRESULT result = work();
    ui::runOnUiThread([&] {
      cursor_.reset();
      done(result);
    });
  });
  if (!started) cursor_.reset();
  return started;
}

HRESULT SendDialog::SendWithCredentials() {
  HttpTransport transport(send_.timeouts);
  HRESULT result = transport.setCredentials(api::textArgument(send_.userName),
                                            api::textArgument(send_.password));
  if (SUCCEEDED(result)) result = SendRequest(transport);
  // Read here, on the worker, where the request ran.
  refusal_ = FAILED(result) ? server_refusal::last() : std::nullopt;
  unreachable_ = FAILED(result) && reachability::lastUnreachable();
  transport.shutdown();
  return result;
}

void SendDialog::SendEnded(HRESULT result) {
  if (FAILED(result)) {
    SetBusy(false);
    if (unreachable_ && Queue()) return;
    if (result == E_ACCESSDENIED) {
      Warn(dialogs::kSignInRefused);
    } else if (refusal_) {
      // The server answered and said why: that, not the connection, is the reason to show.
      WarnText(text::formatted(res::string(dialogs::kServerSaid), {refusal_->text}));
    } else {
      Warn(dialogs::kFailure);
    }
    return;
  }
  OnSent();
  if (drafts_) drafts_->Discard(window());
  // Ended first, so that on a desktop the passing "sent" shows in the window the dialog was over.
  End(IDOK);
  if (send_.sentMessage != 0) {
    TellDone(window(), res::string(send_.sentMessage), res::string(dialogs::kCaption));
  }
}

bool SendDialog::Queue() {
  std::optional<outbox::QueuedPost> post = PostToQueue();
  if (!post || !send_.userName) return false;
  post->account = send_.userName;
  post->service = currentEndpoints()->service;
  if (!outbox::OutboxStore::BesideSettings().Add(*post)) return false;
  // The outbox holds the text now; a draft of it would offer it a second time.
  if (drafts_) drafts_->Discard(window());
  ui::messageBox(window(), res::string(dialogs::kQueued), res::string(dialogs::kCaption),
                 ui::MB_OK | ui::MB_ICONINFORMATION);
  End(kQueued);
  return true;
}

void SendDialog::SetBusy(bool busy) {
  busy_.store(busy);
  RefreshSendKey();
  EnableSoftKey(IDCANCEL, MayCancel());
  OnBusyChanged(busy);
}

void SendDialog::ShowCharactersLeft(int edit, int counter, int maxChars) {
  if (maxChars == kNoTextLimit) {
    RefreshSendKey();
    return;
  }
  const int left = maxChars - static_cast<int>(ui::text(Control(edit)).size());
  ui::setText(Control(counter), text::formatted(u"%d", {left}));
  ui::setAccessibleName(Control(counter),
                        text::formatted(res::pluralString(dialogs::kCharactersLeft, left), {left}));
  RefreshSendKey();
}

void SendDialog::RefreshSendKey() {
  EnableSoftKey(send_.sendCommand, !busy() && HasSomethingToSend());
}

void SendDialog::Warn(int stringId) { WarnText(res::string(stringId)); }

void SendDialog::WarnText(std::u16string_view text) {
  ui::messageBox(window(), text, res::string(dialogs::kCaption), ui::MB_OK | ui::MB_ICONWARNING);
}
