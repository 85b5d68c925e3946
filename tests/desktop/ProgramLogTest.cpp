// SPDX-License-Identifier: GPL-3.0-or-later
// What the program says on stderr: a dead server is named by default; with --verbose each request
// is listed too; the password is in neither.
#include <gtest/gtest.h>

#include <string>

#include "tests/Service/ServiceHarness.h"
#include "tests/desktop/ProgramProcess.h"

namespace {

using quorbit::service::test::ServiceProcess;

class ProgramLogTest : public ProgramProcessTest {
 protected:
  // Runs the program signed in as demo against base until stderr holds `until`; stderr in err_.
  int runAgainst(const std::string& base, const std::string& password, const std::string& until,
                 bool verbose) {
    std::vector<std::string> args = {"--service", base, "--sign-in-from-env", "demo"};
    if (verbose) args.push_back("--verbose");
    return run(args, {{"QT_QPA_PLATFORM", "offscreen"}, {"QUORBIT_PASSWORD", password}},
               QUORBIT_BIN_DIR "/Quorbit",
               [&](const std::string& err) { return err.find(until) != std::string::npos; });
  }
};

TEST_F(ProgramLogTest, ADeadServerIsNamedOnStderr) {
  int deadPort = 0;
  {
    ServiceProcess gone;
    ASSERT_TRUE(gone.running());
    deadPort = gone.port();
    gone.stop();
  }
  const std::string base = "http://127.0.0.1:" + std::to_string(deadPort) + "/";
  EXPECT_EQ(runAgainst(base, "n0t-the-password", "failed after", false), 18) << err_;
  EXPECT_NE(err_.find("Quorbit: http: GET " + base), std::string::npos) << err_;
  EXPECT_NE(err_.find("Connection refused"), std::string::npos) << err_;
  EXPECT_EQ(err_.find("n0t-the-password"), std::string::npos) << err_;
}

TEST_F(ProgramLogTest, VerboseListsTheRequestsAndNeverThePassword) {
  ServiceProcess service;
  ASSERT_TRUE(service.running());
  EXPECT_EQ(runAgainst(service.url(""), service.password(), "friends_timeline.xml", true), 18)
      << err_;
  EXPECT_NE(err_.find("Quorbit: http: GET " + service.url("statuses/friends_timeline.xml")),
            std::string::npos)
      << err_;
  EXPECT_NE(err_.find(" 200 "), std::string::npos) << err_;
  EXPECT_EQ(err_.find(service.password()), std::string::npos);
  EXPECT_EQ(err_.find("Authorization"), std::string::npos);
}

}  // namespace
