// SPDX-License-Identifier: GPL-3.0-or-later
// The program started where no display is named (over ssh, by a service without the desktop's
// environment) ran off the screen with no window and held the single-instance lock, so that every
// later start on the desktop handed over to it and showed nothing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Platform/shell/SingleInstance.h"

extern char** environ;

namespace {

using namespace std::chrono_literals;

const std::string kMessage = "Quorbit: no display (DISPLAY/WAYLAND_DISPLAY unset)\n";

class NoDisplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/quorbit-no-display-XXXXXX";
    root_ = ::mkdtemp(pattern);
    for (const char* name : {"config", "cache", "run"}) {
      ::mkdir((root_ + "/" + name).c_str(), 0700);
    }
  }
  void TearDown() override { std::filesystem::remove_all(root_); }

  // The program's folder for the lock and the socket.
  std::string instanceFolder() const { return root_ + "/run/Quorbit"; }

  // Runs the program with args in the test's environment less every display variable and with
  // the user's folders in the test's folder, plus the variables in extra; its exit code (-1 when
  // it had to be killed), its stderr in err_.
  int run(const std::vector<std::string>& args, const std::map<std::string, std::string>& extra,
          const char* executable = QUORBIT_BIN_DIR "/Quorbit") {
    const std::map<std::string, std::string> own = {{"XDG_CONFIG_HOME", root_ + "/config"},
                                                    {"XDG_CACHE_HOME", root_ + "/cache"},
                                                    {"XDG_RUNTIME_DIR", root_ + "/run"}};
    std::vector<std::string> variables;
    for (char** entry = environ; *entry; ++entry) {
      const std::string variable = *entry;
      const std::string name = variable.substr(0, variable.find('='));
      if (name == "DISPLAY" || name == "WAYLAND_DISPLAY" || name == "QT_QPA_PLATFORM" ||
          own.count(name) || extra.count(name)) {
        continue;
      }
      variables.push_back(variable);
    }
    for (const auto& set : {own, extra}) {
      for (const auto& [name, value] : set) variables.push_back(name + "=" + value);
    }
    std::vector<char*> env;
    for (std::string& variable : variables) env.push_back(variable.data());
    env.push_back(nullptr);
    std::vector<std::string> words = {executable};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);

    const std::string errFile = root_ + "/stderr";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t program = 0;
    const int spawned = posix_spawn(&program, argv[0], &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -2;
    int status = 0;
    pid_t ended = 0;
    for (auto end = std::chrono::steady_clock::now() + 30s;
         (ended = waitpid(program, &status, WNOHANG)) == 0 &&
         std::chrono::steady_clock::now() < end;) {
      std::this_thread::sleep_for(10ms);
    }
    if (ended == 0) {
      kill(program, SIGKILL);
      waitpid(program, &status, 0);
    }
    std::ifstream in(errFile);
    std::stringstream text;
    text << in.rdbuf();
    err_ = text.str();
    return ended != 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  std::string root_;
  std::string err_;
};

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
