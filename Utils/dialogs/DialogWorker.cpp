// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utils/dialogs/DialogWorker.h"

#include <chrono>
#include <system_error>

#include "Platform/ui/Window.h"
#include "Utils/api/NoThrow.h"

namespace dialogs {

bool DialogWorker::Start(std::function<void()> run) {
  std::lock_guard<std::mutex> guard(startLock_);
  if (running()) return false;
  if (thread_.joinable()) thread_.join();  // the last run has ended; only its return is left
  // Raised before the thread exists; raised later, it could overwrite the lowering by a job that
  // ends at once.
  running_.store(true, std::memory_order_release);
  try {
    thread_ = std::thread([this, run = std::move(run)] {
      api::noThrow([&] {
        run();
        return S_OK;
      });
      running_.store(false, std::memory_order_release);
    });
  } catch (const std::system_error&) {
    running_.store(false, std::memory_order_release);
    return false;
  }
  return true;
}

void DialogWorker::Wait() {
  while (running()) {
    // A job may be waiting for a window call on this thread, so a plain join here could deadlock.
    if (ui::isUiThread()) ui::pumpMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  std::lock_guard<std::mutex> guard(startLock_);
  if (thread_.joinable()) thread_.join();
}

}  // namespace dialogs
