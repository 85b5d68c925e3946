// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one wait cursor of both deliverables: shown for the lifetime of the object, with the previous
// cursor put back on every path out of the scope. The window layer supplies the cursor through
// setWaitCursorHooks when it starts (InstallWindowLayer); until then the object does nothing, so
// code that runs without a window layer (tests, tools) is unaffected. Any thread.

// Shows the wait cursor and returns a handle to the cursor it replaced.
using ShowWaitCursorFn = void* (*)();
// Puts back the cursor that the show hook returned.
using RestoreCursorFn = void (*)(void* previous);

// Installs both hooks (nullptrs remove them). Both change together, so a cursor is never shown by
// one pair and restored by another; objects alive at the time keep the restore hook they started
// with.
void setWaitCursorHooks(ShowWaitCursorFn show, RestoreCursorFn restore);

class WaitCursor {
 public:
  WaitCursor();
  ~WaitCursor();
  WaitCursor(const WaitCursor&) = delete;
  WaitCursor& operator=(const WaitCursor&) = delete;

 private:
  RestoreCursorFn restore_ = nullptr;
  void* previous_ = nullptr;
};
