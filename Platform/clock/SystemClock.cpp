// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/clock/SystemClock.h"

#include <time.h>

#include <atomic>
#include <chrono>

#include "Platform/clock/AutomationDate.h"
#include "Platform/clock/CalendarTm.h"

namespace wallclock {
namespace {

// The moment tests fixed, as seconds since 1970; only read while testNowSet is true.
std::atomic<bool> testNowSet{false};
std::atomic<time_t> testNow{0};

time_t currentSeconds() {
  if (testNowSet.load(std::memory_order_acquire)) return testNow.load(std::memory_order_relaxed);
  return std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
}

bool secondsOfUtc(const CalendarFields& utc, time_t& seconds) {
  double unused;
  if (!toAutomationDate(utc, unused)) return false;
  tm t = tmOf(utc);
  seconds = timegm(&t);
  return true;
}

}  // namespace

CalendarFields nowUtc() {
  const time_t now = currentSeconds();
  tm t{};
  gmtime_r(&now, &t);
  return fieldsOf(t);
}

CalendarFields nowLocal() {
  const time_t now = currentSeconds();
  tm t{};
  localtime_r(&now, &t);
  return fieldsOf(t);
}

bool utcToLocal(const CalendarFields& utc, CalendarFields& local) {
  time_t seconds;
  if (!secondsOfUtc(utc, seconds)) return false;
  tm t{};
  if (!localtime_r(&seconds, &t)) return false;
  local = fieldsOf(t);
  return true;
}

bool setTestNow(std::optional<CalendarFields> utc) {
  if (!utc) {
    testNowSet.store(false, std::memory_order_release);
    return true;
  }
  time_t seconds;
  if (!secondsOfUtc(*utc, seconds)) return false;
  // The value is stored before the flag's release store, so a thread that sees the flag set also
  // sees this instant.
  testNow.store(seconds, std::memory_order_relaxed);
  testNowSet.store(true, std::memory_order_release);
  return true;
}

}  // namespace wallclock
