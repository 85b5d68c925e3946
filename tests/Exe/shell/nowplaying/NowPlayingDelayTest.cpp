// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <chrono>

#include "Exe/shell/NowPlayingDelay.h"
#include "Platform/ui/Window.h"

namespace {

using namespace std::chrono_literals;
using Time = std::chrono::steady_clock::time_point;

LResult ignoreMessages(WindowHandle, MessageId, WParam, LParam) { return 0; }

// The window's timer is real, but the test delivers its ticks itself, at the times it chooses.
class NowPlayingDelayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ui::initialize());
    window_ = ui::createWindow(u"now playing", ignoreMessages, nullptr);
    ASSERT_NE(window_, nullptr);
    delay_.Attach(window_);
  }
  void TearDown() override {
    delay_.Attach(nullptr);
    ui::destroyWindow(window_);
  }

  // The timer fires at now.
  void tickAt(std::chrono::milliseconds at) {
    now_ = Time{} + at;
    EXPECT_TRUE(delay_.OnTimer(NowPlayingDelay::kTimerId));
  }
  void changeAt(std::chrono::milliseconds at) {
    now_ = Time{} + at;
    delay_.Changed();
  }

  WindowHandle window_ = nullptr;
  Time now_{};
  int posted_ = 0;
  NowPlayingDelay delay_{[this] { ++posted_; }, [this] { return now_; }};
};

TEST_F(NowPlayingDelayTest, OneStatusOnceTheTrackHasBeenStillForTheWait) {
  changeAt(0ms);
  tickAt(1999ms);  // early: waits for the rest
  EXPECT_EQ(posted_, 0);
  EXPECT_TRUE(delay_.pending());
  tickAt(2000ms);
  EXPECT_EQ(posted_, 1);
  EXPECT_FALSE(delay_.pending());
  tickAt(9000ms);  // a tick left over posts nothing more
  EXPECT_EQ(posted_, 1);
  EXPECT_FALSE(delay_.OnTimer(NowPlayingDelay::kTimerId + 1));
}

// The file name first, the tagged title 1.5 s later: one status, 2 s after the second change.
TEST_F(NowPlayingDelayTest, ASecondChangeWithinTheWaitReplacesTheFirst) {
  changeAt(0ms);
  changeAt(1500ms);
  tickAt(2000ms);
  EXPECT_EQ(posted_, 0);
  tickAt(3499ms);
  EXPECT_EQ(posted_, 0);
  tickAt(3500ms);
  EXPECT_EQ(posted_, 1);
  // A change after the status starts a wait of its own.
  changeAt(10000ms);
  tickAt(12000ms);
  EXPECT_EQ(posted_, 2);
}

TEST_F(NowPlayingDelayTest, SwitchedOffOrWithoutAWindowNothingIsPosted) {
  changeAt(0ms);
  delay_.Cancel();
  tickAt(5000ms);
  delay_.Attach(nullptr);
  changeAt(6000ms);
  EXPECT_FALSE(delay_.pending());
  tickAt(9000ms);
  EXPECT_EQ(posted_, 0);
}

}  // namespace
