// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Exe/shell/TimedRefresh.h"
#include "Exe/timeline/MuteList.h"
#include "Platform/base/Text.h"
#include "Platform/clock/AutomationDate.h"
#include "Platform/clock/SystemClock.h"
#include "Shared/settings/Settings.h"
#include "tests/Exe/shell/program/ProgramRun.h"
#include "tests/support/DesktopPeers.h"
#include "tests/support/PrivateBus.h"

extern char** environ;

namespace {

using quorbit::service::test::ServiceProcess;
using namespace std::chrono_literals;

// The program signed in against the local service, with the desktop's services on a private bus.
class DesktopServicesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(service.running());
    ASSERT_TRUE(bus.running());
    pointAt(service);
    rememberSignIn(u"demo", text::fromUtf8(service.password()));
  }

  TemporaryUserFolders folders;
  ServiceProcess service;
  PrivateBus bus;
};

// A timed start of the program: it hands the wake-up to the running one and ends.
int timedStart() {
  std::string path = QUORBIT_BIN_DIR "/Quorbit";
  std::string argument = "AppRunAtTime";
  char* argv[] = {path.data(), argument.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv, environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The clock the program reads moves minutes ahead, so that the stores' last fetches are old.
bool moveClockOn(int minutes) {
  double now = 0.0;
  wallclock::CalendarFields later;
  return wallclock::toAutomationDate(wallclock::nowUtc(), now) &&
         wallclock::fromAutomationDate(now + minutes / (24.0 * 60.0), later) &&
         wallclock::setTestNow(later);
}

bool eventually(const std::function<bool()>& done) {
  for (auto until = std::chrono::steady_clock::now() + 5s; !done();) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

TEST_F(DesktopServicesTest, OfflineAWakeUpChecksNothingAndTheNextConnectionDoes) {
  ProgramRun run(service);
  EXPECT_EQ(run.run([&](ProgramRun& r) {
    ASSERT_TRUE(r.waitUntilIdle());
    // The manager comes up while the program runs (the bus's peers need the application).
    PeerHost host;
    NetworkPeer network(host, 20);  // disconnected
    ASSERT_TRUE(eventually([] { return IsOffline(); }));
    const int armsBefore = r.scheduler.arms.load();
    EXPECT_EQ(timedStart(), 0);
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(r.waitUntilIdle());
    EXPECT_EQ(r.scheduler.arms.load(), armsBefore);  // no check ran, so nothing was re-armed

    network.setState(70);
    EXPECT_TRUE(eventually([&] { return r.scheduler.arms.load() > armsBefore; }));
    ASSERT_TRUE(r.waitUntilIdle());
  }),
            18);
  EXPECT_EQ(run.boxCount(226), 0);  // nothing failed that a user would have been told
}

// What the desktop's notification server was shown, by body.
std::vector<std::string> bodies(NotificationServer& server) {
  std::vector<std::string> shown;
  for (const NotificationServer::Call& call : server.calls()) shown.push_back(call.body.toStdString());
  return shown;
}

// A timed start checks the timelines; the notification it raises counts what is neither muted nor
// the user's own.
TEST_F(DesktopServicesTest, AMutedUsersStatusesAreLeftOutOfTheNotification) {
  {
    Settings settings;
    ASSERT_EQ(settings.Load(), S_OK);
    settings.AlertTweets = 1;
    ASSERT_EQ(settings.Save(), S_OK);
    MuteList mutes;
    ASSERT_EQ(mutes.Load(u"demo"), S_OK);
    ASSERT_EQ(mutes.Add(MuteKind::User, u"bob"), S_OK);
  }
  quorbit::service::test::HttpClient http;
  std::vector<std::string> shown;
  ProgramRun run(service);
  EXPECT_EQ(run.run([&](ProgramRun& r) {
    ASSERT_TRUE(r.waitUntilIdle());
    PeerHost host;
    NotificationServer notifications(host);
    for (const char* poster : {"bob", "carol", "demo"}) {
      ASSERT_EQ(http.postAs(service, "statuses/update.xml?status=news%20from%20" +
                                         std::string(poster), poster)
                    .status,
                200);
    }
    ASSERT_TRUE(moveClockOn(5));
    EXPECT_EQ(timedStart(), 0);
    EXPECT_TRUE(eventually([&] { return !notifications.calls().empty(); }));
    ASSERT_TRUE(r.waitUntilIdle());
    shown = bodies(notifications);
    host.settle();
  }),
            18);
  wallclock::setTestNow(std::nullopt);
  EXPECT_EQ(shown, std::vector<std::string>{"New in your timeline: 1"});
}

// The first check learns who follows the user; one who follows after it is told at the next.
TEST_F(DesktopServicesTest, ANewFollowerIsToldAtTheNextCheck) {
  quorbit::service::test::HttpClient http;
  std::vector<std::string> first, second;
  ProgramRun run(service);
  EXPECT_EQ(run.run([&](ProgramRun& r) {
    ASSERT_TRUE(r.waitUntilIdle());
    PeerHost host;
    NotificationServer notifications(host);
    const auto check = [&] {
      const int armsBefore = r.scheduler.arms.load();
      EXPECT_EQ(timedStart(), 0);
      EXPECT_TRUE(eventually([&] { return r.scheduler.arms.load() > armsBefore; }));
      ASSERT_TRUE(r.waitUntilIdle());
    };
    check();
    first = bodies(notifications);
    ASSERT_EQ(http.postAs(service, "friendships/create.xml?screen_name=demo", "reader20").status,
              200);
    check();
    EXPECT_TRUE(eventually([&] { return !notifications.calls().empty(); }));
    second = bodies(notifications);
    host.settle();
  }),
            18);
  EXPECT_TRUE(first.empty());
  EXPECT_EQ(second, std::vector<std::string>{"New followers: 1"});
}

}  // namespace
