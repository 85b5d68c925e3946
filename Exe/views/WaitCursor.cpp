/*
 * Keeps one pair of cursor hooks under a mutex; each WaitCursor copies both and calls its own
 * copies.
 */
#include "Exe/views/WaitCursor.h"

#include <mutex>

namespace {

std::mutex hooksLock;
ShowWaitCursorFn showHook = nullptr;
RestoreCursorFn restoreHook = nullptr;

}  // namespace

void setWaitCursorHooks(ShowWaitCursorFn show, RestoreCursorFn restore) {
  std::lock_guard lock(hooksLock);
  showHook = show;
  restoreHook = restore;
}

WaitCursor::WaitCursor() {
  ShowWaitCursorFn show;
  {
    std::lock_guard lock(hooksLock);
    show = showHook;
    restore_ = restoreHook;
  }
  // Runs after the lock is released, so the hook may call setWaitCursorHooks.
  if (show) previous_ = show();
}

WaitCursor::~WaitCursor() {
  if (restore_) restore_(previous_);
}
