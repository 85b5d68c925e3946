// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeps a writing dialog's draft in step with what is written in it. Each change is noted at once
// (reading the dialog is cheap) and written a short while after the last one, on a timer of the
// dialog's window, so a burst of typing costs one write to the disk. A send that succeeded or an
// explicit discard removes the draft; a Cancel with something written asks whether to keep it.
// What the dialog opened with (a reply's "@name ") is no draft of its own: a dialog left as it
// opened keeps nothing and asks nothing.
//
// User-interface thread only.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "Platform/base/WindowHandle.h"
#include "Shared/files/DraftStore.h"

namespace dialogs {

class DraftKeeper {
 public:
  static constexpr std::uintptr_t kTimerId = 0x4452;
  static constexpr unsigned kDelayMilliseconds = 500;

  // current reads what the dialog holds now.
  DraftKeeper(DraftSlot slot, std::function<Draft()> current,
              DraftStore store = DraftStore::BesideSettings());
  // Writes a change still waiting for its timer, so a dialog ended from outside loses nothing.
  ~DraftKeeper();
  DraftKeeper(const DraftKeeper&) = delete;
  DraftKeeper& operator=(const DraftKeeper&) = delete;

  // The stored draft of the slot, to be offered when the dialog opens.
  std::optional<Draft> Saved() const;
  // The text the dialog opened with, which alone is not worth keeping.
  void SetBaseline(std::u16string text) { baseline_ = std::move(text); }

  // Something changed in dialog: it is written once no further change comes for a moment.
  void Changed(WindowHandle dialog);
  // The dialog's WM_TIMER; true when it was the draft's timer, which then writes the draft.
  bool OnTimer(WindowHandle dialog, std::uintptr_t id);
  // Writes what the dialog holds now (or removes the draft when nothing worth keeping is left).
  void SaveNow(WindowHandle dialog);
  // Removes the draft and forgets a change still waiting.
  void Discard(WindowHandle dialog);
  // The dialog is being cancelled: with something worth keeping, asks whether to keep it as a
  // draft (Yes keeps, No discards); otherwise removes the draft without asking.
  void ResolveOnCancel(WindowHandle dialog);

 private:
  bool WorthKeeping(const Draft& draft) const;
  void Write(const Draft& draft);

  const DraftSlot slot_;
  const std::function<Draft()> current_;
  const DraftStore store_;
  std::u16string baseline_;
  std::optional<Draft> pending_;  // noted, not yet written
};

}  // namespace dialogs
