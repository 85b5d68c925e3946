// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one worker thread of a dialog. The network work behind a dialog's keys runs here, so the
// dialog's own thread keeps serving its window meanwhile. One run at a time: a start while a run
// is still going is refused. A run hands its window calls to the user-interface thread, so every
// wait for it on that thread keeps serving the thread.
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

namespace dialogs {

class DialogWorker {
 public:
  DialogWorker() = default;
  ~DialogWorker() { Wait(); }
  DialogWorker(const DialogWorker&) = delete;
  DialogWorker& operator=(const DialogWorker&) = delete;

  // Starts run on the worker thread; false while a run is still going or when no thread can be
  // made. Any thread but the worker's own.
  bool Start(std::function<void()> run);
  bool running() const { return running_.load(std::memory_order_acquire); }
  // Returns once no run is going; on the user-interface thread it serves that thread meanwhile.
  void Wait();

 private:
  std::mutex startLock_;
  std::thread thread_;
  std::atomic<bool> running_{false};
};

}  // namespace dialogs
