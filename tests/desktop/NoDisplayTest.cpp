// SPDX-License-Identifier: GPL-3.0-or-later
// The program started where no display is named (over ssh, by a service without the desktop's
// environment) ran off the screen with no window and held the single-instance lock, so that every
// later start on the desktop handed over to it and showed nothing.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "Platform/shell/SingleInstance.h"
#include "tests/desktop/ProgramProcess.h"

namespace {

const std::string kMessage = "Quorbit: no display (DISPLAY/WAYLAND_DISPLAY unset)\n";

class NoDisplayTest : public ProgramProcessTest {};

// The test takes the program's place as the running instance and notes what later starts say.
class RunningInstance {
 public:
  explicit RunningInstance(const std::string& folder) : instance_(folder) {
    ::mkdir(folder.c_str(), 0700);
    bool other = true;
    claimed_ = instance_.claim(
                   [this](shell::InstanceMessage message) {
                     std::lock_guard lock(mutex_);
                     messages_.push_back(message);
                   },
                   other) == S_OK &&
               !other;
  }
  bool claimed() const { return claimed_; }
  std::vector<shell::InstanceMessage> messages() {
    std::lock_guard lock(mutex_);
    return messages_;
  }

 private:
  shell::SingleInstance instance_;
  bool claimed_ = false;
  std::mutex mutex_;
  std::vector<shell::InstanceMessage> messages_;
};

TEST_F(NoDisplayTest, AStartSaysSoAndEndsBeforeTakingTheSingleInstanceLock) {
  for (const auto& extra :
       {std::map<std::string, std::string>{},
        std::map<std::string, std::string>{
            {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"QT_QPA_PLATFORM", ""}}}) {
    SCOPED_TRACE(extra.empty() ? "unset" : "empty");
    EXPECT_EQ(run({}, extra), 1);
    EXPECT_EQ(err_, kMessage);
    // Not even the folder of the lock was made.
    EXPECT_FALSE(std::filesystem::exists(instanceFolder()));
  }
  // A later start on the desktop is the first instance, not a hand-over to an unseen one.
  RunningInstance desktop(instanceFolder());
  EXPECT_TRUE(desktop.claimed());
}

TEST_F(NoDisplayTest, AStartWithAQtPlatformOrATourGoesOnToTheSingleInstance) {
  RunningInstance first(instanceFolder());
  ASSERT_TRUE(first.claimed());
  EXPECT_EQ(run({}, {{"QT_QPA_PLATFORM", "offscreen"}}), 0);
  EXPECT_EQ(err_, "");
  // The tour draws off the screen without a display; here it hands over and has nothing to show.
  run({"--tour", root_ + "/tour"}, {}, QUORBIT_BIN_DIR "/quorbit-tour");
  EXPECT_EQ(err_.find("no display"), std::string::npos) << err_;
  EXPECT_EQ(first.messages(),
            (std::vector<shell::InstanceMessage>{shell::InstanceMessage::Activate,
                                                 shell::InstanceMessage::Activate}));
}

// A timed start comes from the service manager, whose environment may lack the display that the
// running instance has: it still hands over the wake-up.
TEST_F(NoDisplayTest, ATimedStartHandsOverToTheRunningInstance) {
  RunningInstance first(instanceFolder());
  ASSERT_TRUE(first.claimed());
  EXPECT_EQ(run({"AppRunAtTime"}, {}), 0);
  EXPECT_EQ(err_, "");
  EXPECT_EQ(first.messages(), std::vector<shell::InstanceMessage>{shell::InstanceMessage::Wake});
}

TEST_F(NoDisplayTest, ATimedStartWithNoInstanceToWakeEndsAndLetsGoOfTheLock) {
  EXPECT_EQ(run({"AppRunAtTime"}, {}), 1);
  EXPECT_EQ(err_, kMessage);
  RunningInstance desktop(instanceFolder());
  EXPECT_TRUE(desktop.claimed());
}

}  // namespace
