// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utils/dialogs/DraftKeeper.h"

#include <utility>

#include "Platform/res/Resources.h"
#include "Platform/ui/MessageBox.h"
#include "Platform/ui/Messages.h"
#include "Platform/ui/Window.h"
#include "Utils/dialogs/DialogStrings.h"

namespace dialogs {

DraftKeeper::DraftKeeper(DraftSlot slot, std::function<Draft()> current, DraftStore store)
    : slot_(std::move(slot)), current_(std::move(current)), store_(std::move(store)) {}

DraftKeeper::~DraftKeeper() {
  if (pending_) Write(*pending_);
}

std::optional<Draft> DraftKeeper::Saved() const { return store_.Load(slot_); }

void DraftKeeper::Changed(WindowHandle dialog) {
  pending_ = current_();
  // Setting the timer again restarts it, so only the last of a burst of changes is written.
  if (!ui::setTimer(dialog, kTimerId, kDelayMilliseconds)) SaveNow(dialog);
}

bool DraftKeeper::OnTimer(WindowHandle dialog, std::uintptr_t id) {
  if (id != kTimerId) return false;
  ui::killTimer(dialog, kTimerId);
  if (pending_) Write(*std::exchange(pending_, std::nullopt));
  return true;
}

void DraftKeeper::SaveNow(WindowHandle dialog) {
  ui::killTimer(dialog, kTimerId);
  pending_.reset();
  Write(current_());
}

void DraftKeeper::Discard(WindowHandle dialog) {
  ui::killTimer(dialog, kTimerId);
  pending_.reset();
  store_.Remove(slot_);
}

void DraftKeeper::ResolveOnCancel(WindowHandle dialog) {
  if (!WorthKeeping(current_())) {
    Discard(dialog);
    return;
  }
  const int answer = ui::messageBox(dialog, res::string(kKeepDraft), res::string(kCaption),
                                    ui::MB_YESNO | ui::MB_ICONQUESTION);
  // Only a plain No throws the text away; a box that could not be shown keeps it.
  if (answer == IDNO) {
    Discard(dialog);
  } else {
    SaveNow(dialog);
  }
}

bool DraftKeeper::WorthKeeping(const Draft& draft) const {
  return !draft.text.empty() && draft.text != baseline_;
}

void DraftKeeper::Write(const Draft& draft) {
  if (WorthKeeping(draft)) {
    store_.Save(slot_, draft);
  } else {
    store_.Remove(slot_);
  }
}

}  // namespace dialogs
