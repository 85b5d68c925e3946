// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shared/ui/WaitCursor.h"

#include <mutex>

namespace {

struct Hooks {
  ShowWaitCursorFn show = nullptr;
  RestoreCursorFn restore = nullptr;
};

std::mutex hooksLock;
Hooks installed;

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
  // With either hook missing, restore_ stays null and the destructor does nothing.
  if (hooks.show && hooks.restore) {
    previous_ = hooks.show();
    restore_ = hooks.restore;
  }
}

WaitCursor::~WaitCursor() {
  if (restore_) restore_(previous_);
}
