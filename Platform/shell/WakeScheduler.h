// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Timed starts of the program: at a given local time the program's executable is started again
// with the one argument "AppRunAtTime". At most one start is pending per user; arming replaces it.
//
// Two ways exist. Where the user's service manager answers, a transient systemd user timer does
// it, asking for the machine to be woken from suspend where the service manager may do that.
// Elsewhere a detached waiter process sleeps until the time and then becomes the program; it can
// neither wake a sleeping machine nor outlive a reboot.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/base/Result.h"
#include "Platform/clock/CalendarFields.h"

namespace shell {

inline constexpr char kWakeArgument[] = "AppRunAtTime";
// Logged once (as "Quorbit: timer: ...") when the service manager refuses a timer that wakes the
// machine and one without the wake-up is made instead.
inline constexpr char kWakeRefusedNotice[] =
    "WakeSystem refused, the timer will not wake a suspended machine";

class WakeScheduler {
 public:
  virtual ~WakeScheduler() = default;
  // Removes the pending start, then has executable (an absolute path) started with kWakeArgument
  // at localTime; a time already past starts it at once. E_INVALIDARG for a relative path or a
  // time that names no moment; E_FAIL when the start cannot be arranged (nothing is pending then).
  virtual HRESULT arm(const std::string& executable,
                      const wallclock::CalendarFields& localTime) = 0;
  // Removes the pending start; S_OK also when none was pending. A start that has already happened
  // is left alone.
  virtual HRESULT clear() = 0;
};

// Runs argv[0] (found on PATH) with argv, its output discarded, and waits for it: its exit status,
// or -1 when it could not be run or was killed. Never through a shell.
using CommandRunner = std::function<int(const std::vector<std::string>& argv)>;
int runCommand(const std::vector<std::string>& argv);

// Through "systemd-run --user" with a calendar timer named unitName() that wakes the machine from
// suspend (WakeSystem=yes). A user service manager may not set such timers (it needs the right to
// set wake-up alarms, which users other than root lack): the timer is then made without the
// wake-up, kWakeRefusedNotice goes to stderr once, and later timers of this object go without it
// straight away.
class SystemdWakeScheduler : public WakeScheduler {
 public:
  explicit SystemdWakeScheduler(CommandRunner run = runCommand);
  // Whether the user's service manager answers ("systemctl --user show-environment").
  static bool available(const CommandRunner& run = runCommand);
  // "quorbit-wake-<uid>"; the timer is "<unit>.timer".
  std::string unitName() const;

  HRESULT arm(const std::string& executable, const wallclock::CalendarFields& localTime) override;
  HRESULT clear() override;

  // Whether the service manager refused a timer that wakes the machine.
  bool wakeRefused() const { return wakeRefused_.load(); }

 private:
  CommandRunner run_;
  std::atomic<bool> wakeRefused_{false};
};

// Through a waiter process that is no child of the program (so nothing has to reap it) and holds
// no file of the program open. Its pid lives in pidFile, which the waiter keeps locked while it
// waits: clearing kills it only while that lock shows it still waiting, so the program it has
// become is never killed.
class WaiterWakeScheduler : public WakeScheduler {
 public:
  // pidFile empty: "wake.pid" in runtimeFolder().
  explicit WaiterWakeScheduler(std::string pidFile = {});

  HRESULT arm(const std::string& executable, const wallclock::CalendarFields& localTime) override;
  HRESULT clear() override;

  const std::string& pidFile() const { return pidFile_; }

 private:
  HRESULT clearLocked();

  std::string pidFile_;
  std::mutex mutex_;  // one arm or clear at a time: the last caller wins
};

// The systemd timer where the service manager answers (one that wakes the machine, or where that
// is refused one that does not), otherwise the waiter. A timer that cannot be made at all (for
// one, while the program itself runs as the timer's service) falls back to the waiter; clearing
// removes either kind.
std::unique_ptr<WakeScheduler> makeWakeScheduler();

}  // namespace shell
