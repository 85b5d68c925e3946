// SPDX-License-Identifier: GPL-3.0-or-later
// Worker threads that talk to the user-interface thread while it runs a modal dialog.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Platform/res/Resources.h"
#include "Platform/ui/MessageBox.h"
#include "Platform/ui/ModalHook.h"
#include "Platform/ui/TestDriver.h"
#include "Platform/ui/Window.h"

namespace {

constexpr MessageId kCount = WM_USER + 2;
constexpr int kWorkers = 4;
constexpr int kSendsEach = 200;

int received = 0;  // touched on the user-interface thread only

LResult countingProcedure(WindowHandle dialog, MessageId message, WParam wParam, LParam) {
  if (message != kCount) return 0;
  ++received;
  ui::setDialogMessageResult(dialog, static_cast<LResult>(wParam) + 1);
  return 1;
}

TEST(ThreadTest, WorkersSendToARunningModalDialogAndOneEndsIt) {
  ASSERT_TRUE(res::load(std::string(QUORBIT_BIN_DIR) + "/QuorbitRes.rcc"));
  ASSERT_TRUE(ui::initialize());
  received = 0;
  std::vector<std::thread> workers;
  std::atomic<int> wrongAnswers{0};
  std::atomic<int> finished{0};
  std::atomic<int> boxAnswer{0};
  ui::setModalHook([&](const ui::ModalEvent& event) {
    if (event.kind == ui::ModalEvent::Kind::MessageBox) return IDOK;
    const WindowHandle dialog = event.window;
    for (int w = 0; w < kWorkers; ++w) {
      workers.emplace_back([&, dialog, w] {
        for (int i = 0; i < kSendsEach; ++i) {
          const WParam value = static_cast<WParam>(w * 1000 + i);
          if (ui::sendMessage(dialog, kCount, value, 0) != static_cast<LResult>(value) + 1) {
            ++wrongAnswers;
          }
        }
        if (w == 0) boxAnswer = ui::messageBox(dialog, u"from a worker", u"Quorbit", 0);
        if (++finished == kWorkers) ui::endDialog(dialog, 42);
      });
    }
    return 0;
  });
  EXPECT_EQ(ui::dialogBox(452, nullptr, countingProcedure, 0), 42);
  for (auto& worker : workers) worker.join();
  ui::setModalHook({});
  EXPECT_EQ(received, kWorkers * kSendsEach);
  EXPECT_EQ(wrongAnswers.load(), 0);
  EXPECT_EQ(boxAnswer.load(), IDOK);
}

// A worker may open a dialog (the sign-in dialog after a refused load): it runs on the
// user-interface thread while the worker waits, and other workers still reach it.
TEST(ThreadTest, DialogOpenedByAWorkerServesOtherWorkers) {
  ASSERT_TRUE(res::load(std::string(QUORBIT_BIN_DIR) + "/QuorbitRes.rcc"));
  ASSERT_TRUE(ui::initialize());
  received = 0;
  std::atomic<WindowHandle> opened{nullptr};
  ui::setModalHook([&](const ui::ModalEvent& event) {
    opened = event.window;
    return 0;
  });
  std::atomic<std::intptr_t> result{0};
  std::thread asker([&] { result = ui::dialogBox(452, nullptr, countingProcedure, 0); });
  std::thread sender([&] {
    while (!opened.load()) std::this_thread::yield();
    for (int i = 0; i < 20; ++i) ui::sendMessage(opened.load(), kCount, 0, 0);
    ui::endDialog(opened.load(), IDOK);
  });
  // The user-interface thread keeps serving until both are done.
  while (result == 0) ui::testing::processEvents();
  asker.join();
  sender.join();
  ui::setModalHook({});
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(received, 20);
}

// Two calls handed over together, the first opening a dialog: the second is run by the dialog's
// own loop, not only once the dialog has closed. A watchdog ends a dialog that waits in vain.
TEST(ThreadTest, ACallQueuedBehindOneThatOpensADialogRunsWhileItIsOpen) {
  ASSERT_TRUE(res::load(std::string(QUORBIT_BIN_DIR) + "/QuorbitRes.rcc"));
  ASSERT_TRUE(ui::initialize());
  std::atomic<WindowHandle> opened{nullptr};
  std::atomic<std::intptr_t> result{0};
  std::atomic<bool> watchdogFired{false};
  ui::setModalHook([&](const ui::ModalEvent& event) {
    opened = event.window;
    return 0;
  });
  std::thread worker([&] {
    ui::postToUiThread([&] {
      result = ui::dialogBox(452, nullptr, countingProcedure, 0);
      ui::postQuitMessage(0);
    });
    ui::postToUiThread([&] {
      while (!opened.load()) std::this_thread::yield();
      ui::endDialog(opened.load(), watchdogFired.load() ? IDCANCEL : IDOK);
    });
  });
  std::thread watchdog([&] {
    for (int i = 0; i < 300 && result.load() == 0; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (result.load() != 0) return;
    watchdogFired = true;
    while (!opened.load()) std::this_thread::yield();
    ui::endDialog(opened.load(), IDCANCEL);
  });
  ui::runMessageLoop();  // the first call arrives through the loop's own wake-up
  worker.join();
  watchdog.join();
  ui::setModalHook({});
  EXPECT_EQ(result.load(), IDOK);
}

TEST(ThreadTest, PostedMessagesArriveInOrderAndNotAfterDestroy) {
  ASSERT_TRUE(ui::initialize());
  static std::vector<WParam> seen;
  seen.clear();
  const auto procedure = [](WindowHandle window, MessageId message, WParam wParam,
                            LParam lParam) -> LResult {
    if (message == kCount) seen.push_back(wParam);
    return ui::defaultWindowProc(window, message, wParam, lParam);
  };
  WindowHandle window = ui::createWindow(u"posts", procedure, nullptr);
  ASSERT_NE(window, nullptr);
  std::thread poster([&] {
    for (WParam i = 0; i < 50; ++i) ui::postMessage(window, kCount, i, 0);
  });
  poster.join();
  ui::testing::processEvents();
  ASSERT_EQ(seen.size(), 50u);
  for (WParam i = 0; i < 50; ++i) EXPECT_EQ(seen[i], i);

  ui::postMessage(window, kCount, 99, 0);
  ui::destroyWindow(window);
  ui::testing::processEvents();
  EXPECT_EQ(seen.size(), 50u) << "a message posted to a destroyed window must be dropped";
}

// Waiting for workers that need the user-interface thread: their calls are served while the wait
// sleeps in between, and the end of the last one, which hands over an empty call, ends the wait.
TEST(ThreadTest, PumpingUntilDoneServesTheWorkersAndWakesAtTheirEnd) {
  ASSERT_TRUE(ui::initialize());
  constexpr int kCalls = 50;
  int served = 0;  // user-interface thread only
  std::atomic<int> running{2};
  std::vector<std::thread> workers;
  for (int w = 0; w < 2; ++w) {
    workers.emplace_back([&, w] {
      for (int i = 0; i < kCalls; ++i) ui::runOnUiThread([&] { ++served; });
      // The second worker ends well after its last call, so only its end can wake the wait.
      if (w == 1) std::this_thread::sleep_for(std::chrono::milliseconds(200));
      running.fetch_sub(1);
      ui::postToUiThread([] {});
    });
  }
  int rounds = 0;
  const auto start = std::chrono::steady_clock::now();
  EXPECT_TRUE(ui::pumpMessagesUntil([&] {
    ++rounds;
    return running.load() == 0;
  }));
  const auto waited = std::chrono::steady_clock::now() - start;
  for (std::thread& worker : workers) worker.join();
  EXPECT_EQ(served, 2 * kCalls);
  EXPECT_GE(waited, std::chrono::milliseconds(200));
  // Woken by the calls and the ends, not every few milliseconds through the second worker's pause.
  EXPECT_LE(rounds, 2 * kCalls + 3);
  EXPECT_TRUE(ui::pumpMessagesUntil([] { return true; }));

  bool onWorker = true;
  std::thread([&] { onWorker = ui::pumpMessagesUntil([] { return true; }); }).join();
  EXPECT_FALSE(onWorker) << "only the user-interface thread pumps";
}

}  // namespace
