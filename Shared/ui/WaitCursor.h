#pragma once
// Shows the wait cursor for the lifetime of the object and puts the previous cursor back on every
// path out of the scope. Without a window layer (tests and tools with no display) it does nothing.

class ScopedWaitCursor {
 public:
  ScopedWaitCursor();
  ~ScopedWaitCursor();
  ScopedWaitCursor(const ScopedWaitCursor&) = delete;
  ScopedWaitCursor& operator=(const ScopedWaitCursor&) = delete;

 private:
  void* previous_ = nullptr;
};
