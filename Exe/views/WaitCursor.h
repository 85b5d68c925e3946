#pragma once
// Shows the wait cursor for the lifetime of the object and restores the previous cursor on every
// path out of the scope. The window layer supplies the cursor through setWaitCursorHooks; without
// hooks the object does nothing, so code that runs without a window layer (tests, tools) is
// unaffected.

// Shows the wait cursor and returns a handle to the cursor it replaced.
using ShowWaitCursorFn = void* (*)();
// Puts back the cursor that the show hook returned.
using RestoreCursorFn = void (*)(void* previous);

// Installs both hooks (or, with nullptrs, removes them). Objects alive at the time keep the restore
// hook they started with.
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
