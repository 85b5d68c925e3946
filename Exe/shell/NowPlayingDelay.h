// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Holds back the now-playing status until the player's track has settled: many players publish
// a track first under its file name and a moment later under its tagged title, and one status per
// track is wanted, with the last title. Each change (re)starts a wait of kSettleMilliseconds on
// the window's timer; the status is posted once that long has passed without another change.
#include <chrono>
#include <cstdint>
#include <functional>

#include "Platform/base/WindowHandle.h"

class NowPlayingDelay {
 public:
  static constexpr std::uintptr_t kTimerId = 0x4E50;
  static constexpr unsigned kSettleMilliseconds = 2000;

  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  // post sends the status of the track playing now; clock says what time it is (tests set it).
  explicit NowPlayingDelay(std::function<void()> post,
                           Clock clock = [] { return std::chrono::steady_clock::now(); });

  // The window whose timer paces the wait; null stops it (a pending status is dropped).
  void Attach(WindowHandle window);
  // The track changed: the wait starts afresh.
  void Changed();
  // Drops a pending status (now playing was switched off).
  void Cancel();
  // The window's WM_TIMER; true when it was this timer. Posts when the track has been still for
  // the whole wait, else waits for the rest of it.
  bool OnTimer(std::uintptr_t id);
  bool pending() const { return pending_; }

 private:
  void Arm(std::chrono::milliseconds delay);

  std::function<void()> post_;
  Clock clock_;
  WindowHandle window_ = nullptr;
  bool pending_ = false;
  std::chrono::steady_clock::time_point lastChange_{};
};
