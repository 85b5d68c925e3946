// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Exe/shell/TimedRefresh.h"
#include "Platform/base/Text.h"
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

}  // namespace
