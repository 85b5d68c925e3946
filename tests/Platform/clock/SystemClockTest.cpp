// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <time.h>

#include <atomic>
#include <thread>
#include <vector>

#include "Platform/clock/CalendarTm.h"
#include "Platform/clock/SystemClock.h"
#include "tests/Platform/clock/EnvironmentScope.h"

using wallclock::CalendarFields;

namespace {

class SystemClockTest : public ::testing::Test {
 protected:
  void TearDown() override { wallclock::setTestNow(std::nullopt); }
};

time_t secondsOf(const CalendarFields& utc) {
  tm t = wallclock::tmOf(utc);
  return timegm(&t);
}

// time() reads the kernel's coarse clock, which may trail the precise one by a tick across a
// second's boundary: a second either way is allowed.
void expectSystemNow(const CalendarFields& now, time_t before) {
  EXPECT_GE(secondsOf(now), before - 1);
  EXPECT_LE(secondsOf(now), time(nullptr) + 1);
}

TEST_F(SystemClockTest, NowFollowsTheSystemClock) {
  EnvironmentScope tz("TZ", "UTC");
  const time_t before = time(nullptr);
  expectSystemNow(wallclock::nowUtc(), before);
  expectSystemNow(wallclock::nowLocal(), before);
}

TEST_F(SystemClockTest, TestNowFixesBothClocksUntilCleared) {
  EnvironmentScope tz("TZ", "Europe/Berlin");
  ASSERT_TRUE(wallclock::setTestNow(CalendarFields{2026, 7, 1, 22, 30, 5}));
  EXPECT_EQ((CalendarFields{2026, 7, 1, 22, 30, 5}), wallclock::nowUtc());
  // Berlin is two hours ahead in July, so 22:30:05 on the 1st is already 00:30:05 on the 2nd.
  EXPECT_EQ((CalendarFields{2026, 7, 2, 0, 30, 5}), wallclock::nowLocal());

  // There is no 30 February: the call fails and the earlier moment stays in force.
  EXPECT_FALSE(wallclock::setTestNow(CalendarFields{2026, 2, 30, 0, 0, 0}));
  EXPECT_EQ((CalendarFields{2026, 7, 1, 22, 30, 5}), wallclock::nowUtc());

  const time_t before = time(nullptr);
  ASSERT_TRUE(wallclock::setTestNow(std::nullopt));
  expectSystemNow(wallclock::nowUtc(), before);
}

struct Conversion {
  const char* zone;
  CalendarFields utc;
  CalendarFields local;
};

TEST_F(SystemClockTest, UtcToLocalUsesTheRulesOfThatMoment) {
  // The year 100 row predates standard time, so the zone data gives Berlin's local mean time, 53
  // minutes 28 seconds ahead of UTC.
  const Conversion kCases[] = {
      {"UTC", {2026, 12, 31, 23, 59, 59}, {2026, 12, 31, 23, 59, 59}},
      {"Europe/Berlin", {2026, 1, 15, 12, 0, 0}, {2026, 1, 15, 13, 0, 0}},
      {"Europe/Berlin", {2026, 7, 15, 12, 0, 0}, {2026, 7, 15, 14, 0, 0}},
      // Spring forward at 01:00 UTC: 02:00 local does not exist.
      {"Europe/Berlin", {2026, 3, 29, 0, 59, 59}, {2026, 3, 29, 1, 59, 59}},
      {"Europe/Berlin", {2026, 3, 29, 1, 0, 0}, {2026, 3, 29, 3, 0, 0}},
      // Fall back at 01:00 UTC: 02:00 to 03:00 local happens twice.
      {"Europe/Berlin", {2026, 10, 25, 0, 59, 59}, {2026, 10, 25, 2, 59, 59}},
      {"Europe/Berlin", {2026, 10, 25, 1, 0, 0}, {2026, 10, 25, 2, 0, 0}},
      {"America/New_York", {2026, 1, 1, 3, 0, 0}, {2025, 12, 31, 22, 0, 0}},
      {"Asia/Kolkata", {2026, 6, 1, 0, 0, 0}, {2026, 6, 1, 5, 30, 0}},
      {"Europe/Berlin", {100, 3, 1, 0, 0, 0}, {100, 3, 1, 0, 53, 28}},
  };
  for (const auto& c : kCases) {
    // A scope per row restores TZ before the next zone is set.
    EnvironmentScope tz("TZ", c.zone);
    CalendarFields local;
    ASSERT_TRUE(wallclock::utcToLocal(c.utc, local)) << c.zone;
    EXPECT_EQ(c.local, local) << c.zone << " " << c.utc.month << "/" << c.utc.day << " "
                              << c.utc.hour << ":" << c.utc.minute;
  }
}

TEST_F(SystemClockTest, UtcToLocalRejectsInvalidFields) {
  CalendarFields local{1, 1, 1, 1, 1, 1};
  EXPECT_FALSE(wallclock::utcToLocal({2026, 2, 29, 0, 0, 0}, local));
  EXPECT_FALSE(wallclock::utcToLocal({2026, 1, 1, 24, 0, 0}, local));
  EXPECT_EQ((CalendarFields{1, 1, 1, 1, 1, 1}), local);
}

TEST_F(SystemClockTest, ReadersOnWorkerThreadsSeeWholeInstants) {
  // The two moments differ in year, month, day and hour, so a mix of those fields equals neither.
  const CalendarFields a{2026, 1, 1, 0, 0, 0};
  const CalendarFields b{2027, 6, 30, 12, 0, 0};
  // Set before the readers start, or they would see the real time and count it as torn.
  wallclock::setTestNow(a);
  std::atomic<bool> stop{false};
  std::atomic<int> torn{0};
  std::vector<std::thread> readers;
  for (int t = 0; t < 4; ++t) {
    readers.emplace_back([&] {
      while (!stop) {
        const CalendarFields now = wallclock::nowUtc();
        if (!(now == a) && !(now == b)) ++torn;
      }
    });
  }
  for (int i = 0; i < 2000; ++i) wallclock::setTestNow(i % 2 ? a : b);
  stop = true;
  for (auto& r : readers) r.join();
  EXPECT_EQ(0, torn.load());
}

}  // namespace
