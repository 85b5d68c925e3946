// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <vector>

#include "Exe/shell/TimedRefresh.h"
#include "Platform/clock/SystemClock.h"
#include "Platform/registry/StateStore.h"
#include "Shared/settings/Settings.h"
#include "tests/Platform/registry/TempRegistry.h"

namespace {

using wallclock::CalendarFields;

// Keeps the calls in one ordered list, so that a test can check that clear comes before arm as
// well as how often each one ran.
class RecordingScheduler : public shell::WakeScheduler {
 public:
  HRESULT arm(const std::string& executable, const CalendarFields& localTime) override {
    events.push_back("arm " + executable);
    armedAt = localTime;
    return armResult;
  }
  HRESULT clear() override {
    events.push_back("clear");
    return S_OK;
  }

  std::vector<std::string> events;
  std::optional<CalendarFields> armedAt;
  // Set to a failure by a test that acts out a platform refusing the start.
  HRESULT armResult = S_OK;
};

class TimedRefreshTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    // The path goes in with quotes, but the scheduler is expected to receive it without them.
    refresh_.setLaunchPath(u"\"/opt/quorbit/bin/quorbit\"");
  }
  void TearDown() override {
    wallclock::setTestNow(std::nullopt);
    ::unsetenv("TZ");
    ::tzset();
  }

  // The settings as the user-interface thread hands them to the workers.
  void share(std::int16_t minutes, std::int32_t roamingCheck = 1) {
    settings_.Refresh = minutes;
    settings_.RoamingCheck = roamingCheck;
    settings_.ShareWithWorkers();
  }

  RecordingScheduler scheduler_;
  Settings settings_;
  TimedRefresh refresh_{scheduler_, settings_};
};

TEST_F(TimedRefreshTest, ArmsRefreshMinutesAheadWithCalendarCarries) {
  struct Case {
    std::int16_t minutes;
    CalendarFields now;
    CalendarFields expected;
  };
  const Case cases[] = {
      {15, {2026, 12, 22, 10, 0, 0}, {2026, 12, 22, 10, 15, 0}},
      {2, {2026, 12, 22, 23, 59, 0}, {2026, 12, 23, 0, 1, 0}},
      {2, {2027, 2, 28, 23, 59, 30}, {2027, 3, 1, 0, 1, 30}},
      {2, {2026, 12, 31, 23, 59, 0}, {2027, 1, 1, 0, 1, 0}},
      {1440, {2028, 2, 28, 8, 30, 0}, {2028, 2, 29, 8, 30, 0}},
  };
  for (const Case& c : cases) {
    scheduler_.events.clear();
    share(c.minutes);
    ASSERT_TRUE(wallclock::setTestNow(c.now));
    EXPECT_EQ(refresh_.ArmWakeUp(1), S_OK);
    EXPECT_EQ(scheduler_.events,
              (std::vector<std::string>{"clear", "arm /opt/quorbit/bin/quorbit"}));
    EXPECT_EQ(scheduler_.armedAt, c.expected) << c.minutes << " minutes";
  }
}

// The refresh runs on the workers too, so it reads the settings as last handed over, never the
// fields the options pages may be writing.
TEST_F(TimedRefreshTest, ReadsTheSettingsAsLastHandedToTheWorkers) {
  ASSERT_TRUE(wallclock::setTestNow(CalendarFields{2026, 12, 22, 10, 0, 0}));
  share(15);
  settings_.Refresh = 0;  // not handed over yet
  EXPECT_EQ(refresh_.ArmWakeUp(1), S_OK);
  EXPECT_EQ(scheduler_.armedAt, (CalendarFields{2026, 12, 22, 10, 15, 0}));
  settings_.ShareWithWorkers();
  scheduler_.events.clear();
  EXPECT_EQ(refresh_.ArmWakeUp(1), S_OK);
  EXPECT_EQ(scheduler_.events, std::vector<std::string>{"clear"});
}

TEST_F(TimedRefreshTest, ClearsWithoutArmingWhenNothingMayBeArmed) {
  ASSERT_TRUE(wallclock::setTestNow(CalendarFields{2026, 12, 22, 10, 0, 0}));
  bool busy = false;
  refresh_.setBusyProbe([&busy] { return busy; });
  struct Case {
    const char* what;
    std::int32_t arm;
    std::int16_t minutes;
    bool busy;
    HRESULT expected;
  };
  const Case cases[] = {
      {"disarm", 0, 15, false, S_OK},
      {"Refresh 0", 1, 0, false, S_OK},
      {"a load runs", 1, 15, true, S_OK},
      {"Refresh 1", 1, 1, false, E_FAIL},
      // A negative Refresh would arm a start in the past, over and over.
      {"Refresh -5", 1, -5, false, E_FAIL},
  };
  for (const Case& c : cases) {
    scheduler_.events.clear();
    share(c.minutes);
    busy = c.busy;
    EXPECT_EQ(refresh_.ArmWakeUp(c.arm), c.expected) << c.what;
    EXPECT_EQ(scheduler_.events, std::vector<std::string>{"clear"}) << c.what;
  }
}

// A load that ended, or the options dialog that returned, after the main window had gone armed the
// start again for a program that no longer ran.
TEST_F(TimedRefreshTest, AfterTheCloseNothingArmsTheStartAgain) {
  ASSERT_TRUE(wallclock::setTestNow(CalendarFields{2026, 12, 22, 10, 0, 0}));
  EXPECT_EQ(refresh_.ArmWakeUp(1), S_OK);
  EXPECT_EQ(refresh_.Close(), S_OK);
  EXPECT_EQ(refresh_.ArmWakeUp(1), S_OK);
  EXPECT_EQ(refresh_.ArmWakeUp(0), S_OK);
  // The first call gives "clear" and "arm", Close gives the last "clear", and the two calls after
  // it return S_OK without an event.
  EXPECT_EQ(scheduler_.events,
            (std::vector<std::string>{"clear", "arm /opt/quorbit/bin/quorbit", "clear"}));
}

TEST_F(TimedRefreshTest, PlatformRefusalAndMissingLaunchPathFail) {
  scheduler_.armResult = E_INVALIDARG;
  EXPECT_EQ(refresh_.ArmWakeUp(1), E_FAIL);
  RecordingScheduler other;
  TimedRefresh unlaunched(other, settings_);
  EXPECT_EQ(unlaunched.ArmWakeUp(1), E_FAIL);
  EXPECT_EQ(other.events, std::vector<std::string>{"clear"});
}

TEST_F(TimedRefreshTest, RoamingWithRoamingCheckSkipsTheWakeUpCheck) {
  TempRegistry registry;
  struct Case {
    std::optional<std::uint32_t> phoneStatus;  // none: no status value at all
    std::int32_t roamingCheck;
    std::int16_t minutes;
    bool startsCheck;
    bool notice;
  };
  const Case cases[] = {
      {std::nullopt, 1, 15, true, false}, {0x0, 1, 15, true, false},   {0x200, 1, 15, false, true},
      {0x240, 1, 0, false, false},        {0x200, 0, 15, true, false}, {0x040, 1, 15, true, false},
  };
  for (const Case& c : cases) {
    if (c.phoneStatus) {
      ASSERT_EQ(registry::state::setPhoneStatus(*c.phoneStatus), S_OK);
    } else {
      registry::state::clear(registry::Root::LocalMachine, registry::state::kPhoneKey,
                             registry::state::kPhoneStatus);
    }
    share(c.minutes, c.roamingCheck);
    const std::uint32_t status = c.phoneStatus.value_or(0);
    EXPECT_EQ(refresh_.WakeUpStartsCheck(), c.startsCheck) << status << " " << c.roamingCheck;
    EXPECT_EQ(refresh_.ShowRoamingNotice(), c.notice) << status << " " << c.roamingCheck;
  }
}

}  // namespace
