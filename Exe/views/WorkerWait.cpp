// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/views/WorkerWait.h"

#include <chrono>
#include <thread>

#include "Platform/ui/Window.h"

void WorkerEnded() {
  ui::postToUiThread([] {});
}

void WaitForWorkersToEnd(const std::function<bool()>& running) {
  if (ui::pumpMessagesUntil([&] { return !running(); })) return;
  // Off the user-interface thread, or once the window layer has gone, nobody is served and no end
  // wakes this: what is left of the workers ends without that thread.
  while (running()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}
