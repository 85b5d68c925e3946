#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "Platform/device/Notification.h"

namespace {

namespace fs = std::filesystem;

// Puts a stand-in notify-send first on PATH that writes its arguments, one a line, to a file and
// ends with the given exit code.
class FakeNotifySend : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("quorbit-notify-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    const char* path = std::getenv("PATH");
    savedPath_ = path ? path : "";
    ::setenv("PATH", dir_.c_str(), 1);
  }
  void TearDown() override {
    ::setenv("PATH", savedPath_.c_str(), 1);
    fs::remove_all(dir_);
  }
  void install(int exitCode) {
    fs::path tool = dir_ / "notify-send";
    std::ofstream(tool) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \""
                        << (dir_ / "args").string() << "\"\nexit " << exitCode << "\n";
    fs::permissions(tool, fs::perms::owner_all);
  }
  std::string arguments() {
    std::ifstream in(dir_ / "args");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  fs::path dir_;
  std::string savedPath_;
};

TEST_F(FakeNotifySend, HandsTheEventToTheDesktopToolAsSeparateArguments) {
  install(0);
  EXPECT_EQ(device::playNotification(u"QuorbitNotify"), S_OK);
  EXPECT_EQ(arguments(),
            "--app-name=Quorbit\n--hint=string:sound-name:message-new-instant\n--\nQuorbit\n");
  EXPECT_EQ(device::playNotification(u"QuorbitNotify_Vibrate"), S_OK);
  EXPECT_NE(arguments().find("--hint=boolean:suppress-sound:true\n"), std::string::npos);
}

TEST_F(FakeNotifySend, FailuresOfTheToolAndUnknownEvents) {
  EXPECT_EQ(device::playNotification(u"QuorbitNotify"), E_FAIL);  // no tool on PATH
  install(1);
  EXPECT_EQ(device::playNotification(u"QuorbitNotify"), E_FAIL);
  EXPECT_EQ(device::playNotification(u"QuorbitNotify; echo injected"), E_INVALIDARG);
}

std::u16string lastEvent;
HRESULT recordEvent(std::u16string_view name) {
  lastEvent = name;
  return static_cast<HRESULT>(0x80070015u);
}

TEST(Notification, APlayerSetByATestReceivesEveryEvent) {
  device::setNotificationPlayer(recordEvent);
  EXPECT_EQ(device::playNotification(u"QuorbitNotify_Vibrate"), static_cast<HRESULT>(0x80070015u));
  EXPECT_EQ(lastEvent, u"QuorbitNotify_Vibrate");
  device::setNotificationPlayer(nullptr);
}

}  // namespace
