#include "Utils/api/WaitCursor.h"

#include <mutex>

namespace api {
namespace {

struct Hooks {
  ShowWaitCursorFn show;
  RestoreCursorFn restore;
};

// Both hooks change together, so a cursor is never shown by one pair and restored by another.
std::mutex hooksLock;
Hooks installed{nullptr, nullptr};

Hooks currentHooks() {
  std::lock_guard<std::mutex> guard(hooksLock);
  return installed;
}

}  // namespace

void setWaitCursorHooks(ShowWaitCursorFn show, RestoreCursorFn restore) {
  std::lock_guard<std::mutex> guard(hooksLock);
  installed = Hooks{show, restore};
}

WaitCursor::WaitCursor() {
  const Hooks hooks = currentHooks();
  if (hooks.show && hooks.restore) {
    previous_ = hooks.show();
    restore_ = hooks.restore;
  }
}

WaitCursor::~WaitCursor() {
  if (restore_) restore_(previous_);
}

}  // namespace api
