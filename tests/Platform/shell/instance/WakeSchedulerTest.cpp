/*
 * Checks two ways of starting a program at a local wall-clock time, both with arm and clear. The
 * systemd one gets a runner that only records command lines, so nothing is really scheduled and
 * the exact arguments can be compared. The waiter one runs real processes: arming leaves a pid in
 * a file, and the started helper appends to a mark file that the tests poll. The helper learns the
 * name of that file from the environment, which must therefore be set before arming.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "Platform/shell/WakeScheduler.h"
#include "tests/Platform/shell/instance/ShellTestFolder.h"

namespace {

using shell::SystemdWakeScheduler;
using shell::WaiterWakeScheduler;
using wallclock::CalendarFields;

CalendarFields localSecondsFromNow(int seconds) {
  // The seconds are added before the conversion, so localtime_r takes care of running over into
  // the next minute, day or year.
  time_t when = time(nullptr) + seconds;
  tm local{};
  localtime_r(&when, &local);
  // tm counts years from 1900 and months from 0: January 2027 is held as 127 and 0 and becomes
  // 2027 and 1.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
          local.tm_hour,        local.tm_min,     local.tm_sec};
}

// ---- systemd timer: the commands it runs -------------------------------------------------------

struct RecordingRunner {
  std::vector<std::vector<std::string>> commands;
  int status = 0;  // what every command returns
  shell::CommandRunner runner() {
    // The runner points back to this object, which must outlive the scheduler. It reads status at
    // each call, so a test can change the result between two calls.
    return [this](const std::vector<std::string>& argv) {
      commands.push_back(argv);
      return status;
    };
  }
};

TEST(SystemdWakeScheduler, ArmingStopsTheOldTimerAndStartsOneForTheLocalTime) {
  RecordingRunner run;
  SystemdWakeScheduler scheduler(run.runner());
  const std::string unit = "quorbit-wake-" + std::to_string(getuid());
  ASSERT_EQ(scheduler.arm("/opt/quorbit/bin/quorbit", {2027, 1, 2, 0, 1, 0}), S_OK);
  ASSERT_EQ(run.commands.size(), 2u);
  // The stop has to come first, because both timers use the same unit name and systemd-run refuses
  // a name still in use.
  EXPECT_EQ(run.commands[0],
            (std::vector<std::string>{"systemctl", "--user", "stop", unit + ".timer"}));
  EXPECT_EQ(
      run.commands[1],
      (std::vector<std::string>{
          "systemd-run", "--user", "--quiet", "--collect", "--on-calendar=2027-01-02 00:01:00",
          "--timer-property=WakeSystem=yes", "--timer-property=RemainAfterElapse=no",
          "--unit=" + unit, "/opt/quorbit/bin/quorbit", "AppRunAtTime"}));
}

TEST(SystemdWakeScheduler, FailuresAndRefusedArguments) {
  RecordingRunner run;
  SystemdWakeScheduler scheduler(run.runner());
  // Nothing runs for a relative program, an impossible date, or a path the service manager would
  // expand.
  EXPECT_EQ(scheduler.arm("quorbit", {2027, 1, 2, 0, 1, 0}), E_INVALIDARG);
  EXPECT_EQ(scheduler.arm("/opt/quorbit", {2027, 2, 30, 0, 1, 0}), E_INVALIDARG);
  // systemd replaces %h in a unit with the home directory, so this path would name another
  // program.
  EXPECT_EQ(scheduler.arm("/opt/%h/quorbit", {2027, 1, 2, 0, 1, 0}), E_FAIL);
  EXPECT_TRUE(run.commands.empty());

  run.status = 5;  // stopping a timer that is not there
  EXPECT_EQ(scheduler.clear(), S_OK);
  run.status = 1;
  EXPECT_EQ(scheduler.clear(), E_FAIL);
  EXPECT_EQ(scheduler.arm("/opt/quorbit", {2027, 1, 2, 0, 1, 0}), E_FAIL);
  EXPECT_FALSE(SystemdWakeScheduler::available(run.runner()));
}

// ---- the detached waiter: real processes -------------------------------------------------------

class WaiterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    mark_ = folder_.path() + "/mark";
    ::setenv("QUORBIT_WAKE_MARK", mark_.c_str(), 1);
    ::unsetenv("QUORBIT_WAKE_LINGER");
  }
  void TearDown() override {
    // Ends a waiter that a failed test left pending, before the folder with its pid file is
    // removed.
    scheduler_.clear();
    ::unsetenv("QUORBIT_WAKE_MARK");
    ::unsetenv("QUORBIT_WAKE_LINGER");
  }

  std::string marks() const {
    // A file that does not exist yet reads as an empty string, which the tests take as "not
    // started".
    std::ifstream in(mark_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Waits up to seconds for the marks to reach expected.
  bool waitForMarks(const std::string& expected, int seconds) const {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (marks() != expected && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return marks() == expected;
  }
  pid_t pendingPid() const {
    std::ifstream in(scheduler_.pidFile());
    // Stays -1 if the file is missing, which the check for a pid above 1 catches.
    pid_t pid = -1;
    in >> pid;
    return pid;
  }

  ShellTestFolder folder_;
  std::string mark_;
  WaiterWakeScheduler scheduler_{folder_.path() + "/wake.pid"};
};

// The third word of the stat file is the process state, provided the program's name has no space.
// A zombie counts as gone: it has ended and only waits to be collected.
bool processGone(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string ignored, state;
  return !(stat >> ignored >> ignored >> state) || state == "Z";
}

TEST_F(WaiterTest, StartsTheProgramWithTheWakeArgumentAtTheTime) {
  const auto armed = std::chrono::steady_clock::now();
  ASSERT_EQ(scheduler_.arm(WAKE_MARK_HELPER, localSecondsFromNow(2)), S_OK);
  EXPECT_EQ(marks(), "");
  ASSERT_TRUE(waitForMarks("AppRunAtTime\n", 6));
  // Only one second is certain, since the target drops the fraction of the current second: armed
  // at 10.9 for two seconds later, it starts at 12.0, after 1.1 seconds.
  EXPECT_GE(std::chrono::steady_clock::now() - armed, std::chrono::seconds(1));
}

TEST_F(WaiterTest, ArmingReplacesThePendingStartAndClearingRemovesIt) {
  ASSERT_EQ(scheduler_.arm(WAKE_MARK_HELPER, localSecondsFromNow(60)), S_OK);
  const pid_t replaced = pendingPid();
  ASSERT_GT(replaced, 1);
  ASSERT_EQ(scheduler_.arm(WAKE_MARK_HELPER, localSecondsFromNow(2)), S_OK);
  EXPECT_TRUE(processGone(replaced));
  const pid_t cleared = pendingPid();
  ASSERT_EQ(scheduler_.clear(), S_OK);
  EXPECT_TRUE(processGone(cleared));
  // Waits well past the two-second target, so a waiter that survived would have left its mark by
  // now.
  std::this_thread::sleep_for(std::chrono::milliseconds(3500));
  EXPECT_EQ(marks(), "");
  EXPECT_EQ(scheduler_.clear(), S_OK);  // nothing pending
}

TEST_F(WaiterTest, ClearingAfterTheStartLeavesTheStartedProgramRunning) {
  ::setenv("QUORBIT_WAKE_LINGER", "2", 1);
  ASSERT_EQ(scheduler_.arm(WAKE_MARK_HELPER, localSecondsFromNow(1)), S_OK);
  ASSERT_TRUE(waitForMarks("AppRunAtTime\n", 5));
  // The pid in the file is now the started program's own.
  EXPECT_EQ(scheduler_.clear(), S_OK);
  // The helper writes "done" two seconds after its first mark, so the line would be missing had
  // clear ended it.
  EXPECT_TRUE(waitForMarks("AppRunAtTime\ndone\n", 5));
}

std::string exeOf(const std::string& pid) {
  std::error_code error;
  return std::filesystem::read_symlink("/proc/" + pid + "/exe", error).string();
}

// The waiter was a copy of the program's whole memory, passwords among it, kept for hours.
TEST_F(WaiterTest, TheWaiterIsAFreshProgramNoCopyOfTheOneThatArmedIt) {
  ASSERT_EQ(scheduler_.arm(WAKE_MARK_HELPER, localSecondsFromNow(60)), S_OK);
  const std::string waiter = std::to_string(pendingPid());
  const std::string self = exeOf("self");
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  // Just after arming, the new process may still show this test's executable until it has switched
  // to its own, hence the polling.
  while (exeOf(waiter) == self && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_NE(exeOf(waiter), self);
  // A process that has ended gives an empty path, which also differs from self, so the check above
  // is not enough alone.
  EXPECT_FALSE(exeOf(waiter).empty());
  ASSERT_EQ(scheduler_.clear(), S_OK);
}

TEST_F(WaiterTest, RefusesWhatCannotBeStarted) {
  EXPECT_EQ(scheduler_.arm("wake_mark_helper", localSecondsFromNow(1)), E_INVALIDARG);
  EXPECT_EQ(scheduler_.arm(WAKE_MARK_HELPER, {2027, 13, 1, 0, 0, 0}), E_INVALIDARG);
  // The folder for the pid file does not exist, so arming fails although program and time are
  // good.
  WaiterWakeScheduler nowhere(folder_.path() + "/missing/wake.pid");
  EXPECT_EQ(nowhere.arm(WAKE_MARK_HELPER, localSecondsFromNow(1)), E_FAIL);
}

}  // namespace
