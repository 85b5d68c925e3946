#pragma once
// The wait cursor around the library's long operations: shown for the lifetime of the object and
// the previous cursor put back on every path out of the scope. The library's window layer supplies
// the cursor through setWaitCursorHooks; until it does, the object does nothing, so the requests
// also run where there is no window layer (tests, tools).

namespace api {

// Shows the wait cursor and returns a handle to the cursor it replaced.
using ShowWaitCursorFn = void* (*)();
// Puts back the cursor that the show hook returned.
using RestoreCursorFn = void (*)(void* previous);

// Installs both hooks (nullptrs remove them). Objects alive at the time keep the restore hook they
// started with.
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

}  // namespace api
