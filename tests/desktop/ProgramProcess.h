// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Starts the built program as its own process, as a desktop or a script would, with the user's
// folders in a temporary folder and without the display variables of the test's environment.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

class ProgramProcessTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The program's folder for the lock and the socket.
  std::string instanceFolder() const { return root_ + "/run/Quorbit"; }

  // Runs the program with args in the test's environment less every display variable and with
  // the user's folders in the test's folder, plus the variables in extra; its exit code (-1 when
  // it had to be killed), its stderr in err_. endWhen, when given, is asked about the stderr so
  // far while the program runs: once it holds, the program is sent SIGTERM.
  int run(const std::vector<std::string>& args, const std::map<std::string, std::string>& extra,
          const char* executable = QUORBIT_BIN_DIR "/Quorbit",
          const std::function<bool(const std::string&)>& endWhen = {});

  std::string root_;
  std::string err_;
};
