// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The background refresh without a timer of its own: after each successful load or check the
// program has the platform start it again Refresh minutes later with "AppRunAtTime"; that start
// wakes the device and hands over to the running instance, which then checks for news unless the
// phone is roaming and the user asked for no checks while roaming.
//
// ArmWakeUp runs on the user-interface thread and on the refresh workers, one call at a time: each
// call clears the one pending start and then sets it, so the last caller wins. Once the program
// closes (Close), nothing arms it again: a load that ends, or an options dialog that returns, after
// the main window has gone would otherwise leave a start armed for a program that no longer runs.
// The settings are read at each call, from the copy the user-interface thread last handed to the
// workers (Settings::ShareWithWorkers).
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "Platform/base/Result.h"
#include "Platform/shell/WakeScheduler.h"

struct Settings;

// True when the phone reports that it is roaming; a status that cannot be read is not roaming.
bool IsRoaming();
// True when the device reports no network connection; without a report it counts as connected.
bool IsOffline();

class TimedRefresh {
 public:
  // Tells whether the timeline list is loading or checking right now.
  using BusyProbe = std::function<bool()>;

  // Both borrowed; they must outlive the object. Of the settings, Refresh and RoamingCheck count.
  TimedRefresh(shell::WakeScheduler& scheduler, const Settings& settings);
  ~TimedRefresh();
  TimedRefresh(const TimedRefresh&) = delete;
  TimedRefresh& operator=(const TimedRefresh&) = delete;

  // Both are set once at start-up, before the first ArmWakeUp. launchPath is the program's full
  // path, in double quotes or bare.
  void setLaunchPath(std::u16string_view launchPath);
  void setBusyProbe(BusyProbe busy);

  // arm 0: clears the pending start. arm 1: clears it and, unless the list is busy or Refresh is
  // 0, sets a new one Refresh minutes from now (local time). S_OK also when nothing was armed;
  // E_FAIL for a Refresh below 2 minutes (nothing armed), when no launch path is set, or when the
  // platform refuses the start.
  HRESULT ArmWakeUp(std::int32_t arm);
  // The program closes: clears the pending start, and every later ArmWakeUp does nothing.
  HRESULT Close();

  // Whether a wake-up should start the background check: not while roaming with RoamingCheck set,
  // and not while offline, where the wake-up is kept for the next connection instead.
  bool WakeUpStartsCheck();
  // Calls backOnline (on the thread that reports the connection) when the device connects again
  // after a wake-up was kept for it; stopWatching ends that.
  HRESULT WatchConnection(std::function<void()> backOnline);
  void StopWatching();
  // Whether start-up shows the notice that timed refresh is off while roaming.
  bool ShowRoamingNotice() const;

 private:
  shell::WakeScheduler& scheduler_;
  const Settings& settings_;
  std::string executable_;
  BusyProbe busy_;
  std::mutex armMutex_;  // one ArmWakeUp or Close at a time, so that a close is the last word
  bool closed_ = false;  // under armMutex_
  std::atomic<bool> keptForConnection_{false};
  std::uint64_t connectionWatch_ = 0;
};
