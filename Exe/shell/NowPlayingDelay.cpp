// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/shell/NowPlayingDelay.h"

#include <algorithm>
#include <utility>

#include "Platform/ui/Window.h"

NowPlayingDelay::NowPlayingDelay(std::function<void()> post, Clock clock)
    : post_(std::move(post)), clock_(std::move(clock)) {}

void NowPlayingDelay::Attach(WindowHandle window) {
  Cancel();
  window_ = window;
}

void NowPlayingDelay::Changed() {
  if (!window_) return;
  lastChange_ = clock_();
  pending_ = true;
  Arm(std::chrono::milliseconds(kSettleMilliseconds));
}

void NowPlayingDelay::Cancel() {
  if (window_) ui::killTimer(window_, kTimerId);
  pending_ = false;
}

bool NowPlayingDelay::OnTimer(std::uintptr_t id) {
  if (id != kTimerId) return false;
  if (!pending_) {
    Cancel();
    return true;
  }
  // A timer may fire a little early, and the clock is what says the track has been still.
  const auto still = std::chrono::duration_cast<std::chrono::milliseconds>(clock_() - lastChange_);
  const std::chrono::milliseconds settle(kSettleMilliseconds);
  if (still < settle) {
    Arm(settle - still);
    return true;
  }
  Cancel();
  if (post_) post_();
  return true;
}

void NowPlayingDelay::Arm(std::chrono::milliseconds delay) {
  const auto milliseconds = static_cast<unsigned>(std::max<std::int64_t>(delay.count(), 1));
  if (!ui::setTimer(window_, kTimerId, milliseconds)) {
    // Without a timer the status goes at once rather than never.
    pending_ = false;
    if (post_) post_();
  }
}
