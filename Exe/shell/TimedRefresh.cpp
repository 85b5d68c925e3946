// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/shell/TimedRefresh.h"

#include "Platform/base/Text.h"
#include "Platform/clock/AutomationDate.h"
#include "Platform/clock/SystemClock.h"
#include "Platform/registry/StateStore.h"
#include "Platform/registry/Watch.h"
#include "Shared/settings/Settings.h"

namespace {

constexpr double kMinutesPerDay = 24.0 * 60.0;
// A start one minute ahead could come before the check it would set off has armed the next one.
constexpr std::int32_t kShortestRefresh = 2;

// Now plus minutes in local time, with the calendar's carries into days, months and years.
bool localTimeAfter(std::int32_t minutes, wallclock::CalendarFields& out) {
  double now = 0.0;
  if (!wallclock::toAutomationDate(wallclock::nowLocal(), now)) return false;
  // Automation dates count in days, so 90 minutes add 90 / 1440 = 0.0625; the double divisor keeps
  // the fraction.
  return wallclock::fromAutomationDate(now + minutes / kMinutesPerDay, out);
}

}  // namespace

bool IsRoaming() {
  std::uint32_t status = 0;
  HRESULT hr = registry::state::getDword(registry::Root::LocalMachine, registry::state::kPhoneKey,
                                         registry::state::kPhoneStatus, status);
  return SUCCEEDED(hr) && (status & registry::state::kPhoneRoaming) != 0;
}

bool IsOffline() {
  std::uint32_t count = 0;
  HRESULT hr =
      registry::state::getDword(registry::Root::LocalMachine, registry::state::kConnectionsKey,
                                registry::state::kConnectionsCount, count);
  // count starts at 0, so without the SUCCEEDED test a failed read would pass for a lost
  // connection.
  return SUCCEEDED(hr) && count == 0;
}

TimedRefresh::TimedRefresh(shell::WakeScheduler& scheduler, const Settings& settings)
    : scheduler_(scheduler), settings_(settings) {}

// The watch's callback holds this object's address, so the watch must end before the members go.
TimedRefresh::~TimedRefresh() { StopWatching(); }

void TimedRefresh::setLaunchPath(std::u16string_view launchPath) {
  if (launchPath.size() >= 2 && launchPath.front() == u'"' && launchPath.back() == u'"') {
    launchPath = launchPath.substr(1, launchPath.size() - 2);
  }
  executable_ = text::toUtf8(launchPath);
}

void TimedRefresh::setBusyProbe(BusyProbe busy) { busy_ = std::move(busy); }

HRESULT TimedRefresh::ArmWakeUp(std::int32_t arm) {
  std::lock_guard<std::mutex> guard(armMutex_);
  if (closed_) return S_OK;
  scheduler_.clear();
  const std::int32_t minutes = settings_.WorkerCopy().Refresh;
  if (arm == 0 || (busy_ && busy_()) || minutes == 0) return S_OK;
  // A negative Refresh would name a time already past, and every start would arm the next one at
  // once; it is refused like one minute.
  if (minutes < kShortestRefresh) return E_FAIL;
  if (executable_.empty()) return E_FAIL;
  wallclock::CalendarFields when;
  if (!localTimeAfter(minutes, when)) return E_FAIL;
  return SUCCEEDED(scheduler_.arm(executable_, when)) ? S_OK : E_FAIL;
}

HRESULT TimedRefresh::Close() {
  std::lock_guard<std::mutex> guard(armMutex_);
  closed_ = true;
  return scheduler_.clear();
}

bool TimedRefresh::WakeUpStartsCheck() {
  if (settings_.WorkerCopy().RoamingCheck != 0 && IsRoaming()) return false;
  if (IsOffline()) {
    keptForConnection_.store(true);
    return false;
  }
  return true;
}

HRESULT TimedRefresh::WatchConnection(std::function<void()> backOnline) {
  StopWatching();
  return registry::watchValue(
      registry::Root::LocalMachine, registry::state::kConnectionsKey,
      registry::state::kConnectionsCount, registry::anyChange(),
      [this, backOnline = std::move(backOnline)] {
        // While still offline the mark stays; exchange lets one kept wake-up cause one call,
        // however many changes follow.
        if (!IsOffline() && keptForConnection_.exchange(false)) backOnline();
      },
      connectionWatch_);
}

void TimedRefresh::StopWatching() {
  if (connectionWatch_ == 0) return;
  registry::closeWatch(connectionWatch_);
  connectionWatch_ = 0;
}

bool TimedRefresh::ShowRoamingNotice() const {
  const SettingsCopy settings = settings_.WorkerCopy();
  return settings.RoamingCheck != 0 && settings.Refresh != 0 && IsRoaming();
}
