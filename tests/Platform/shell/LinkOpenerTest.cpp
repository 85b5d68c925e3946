// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "Platform/shell/LinkOpener.h"

namespace {

namespace fs = std::filesystem;

// A folder that stands in for PATH, holding a fake opener that writes the number of its arguments
// and its first argument beside itself.
class FakeOpener : public ::testing::Test {
 protected:
  FakeOpener() {
    std::string pattern = (fs::temp_directory_path() / "quorbit-opener-XXXXXX").string();
    folder_ = mkdtemp(pattern.data()) ? pattern : std::string();
    const char* path = getenv("PATH");
    savedPath_ = path ? path : "";
    setenv("PATH", folder_.c_str(), 1);
  }
  ~FakeOpener() override {
    setenv("PATH", savedPath_.c_str(), 1);
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  void installOpener() {
    const fs::path script = fs::path(folder_) / "xdg-open";
    std::ofstream(script) << "#!/bin/sh\n"
                             "d=\"${0%/*}\"\n"
                             "printf '%s' \"$#\" > \"$d/count\"\n"
                             "printf '%s' \"$1\" > \"$d/argument\"\n"
                             ": > \"$d/done\"\n";
    chmod(script.c_str(), 0700);
  }

  std::string read(const char* name) {
    std::ifstream in(fs::path(folder_) / name, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
  }

  bool waitForDone() {
    for (int i = 0; i < 500; ++i) {
      if (fs::exists(fs::path(folder_) / "done")) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  std::string folder_;
  std::string savedPath_;
};

// The address reaches the opener as one argument, and no shell ever interprets it.
TEST_F(FakeOpener, AddressIsOneArgument) {
  installOpener();
  const std::u16string address =
      u"http://x.test/?a=1&b=$(touch pwned);`touch pwned2` 'q\" x|y>z \u00e9";
  ASSERT_EQ(shell::openLink(address), S_OK);
  ASSERT_TRUE(waitForDone());
  EXPECT_EQ(read("count"), "1");
  EXPECT_EQ(read("argument"),
            "http://x.test/?a=1&b=$(touch pwned);`touch pwned2` 'q\" x|y>z \xc3\xa9");
  EXPECT_FALSE(fs::exists(fs::path(folder_) / "pwned"));
  EXPECT_FALSE(fs::exists("pwned2"));
}

// An opener that finds no browser exits with a failure status (xdg-open: 3); the link was not
// opened. One that keeps running (a browser in the terminal) opened it.
TEST_F(FakeOpener, TheOpenersAnswerIsTheResult) {
  const fs::path script = fs::path(folder_) / "xdg-open";
  std::ofstream(script) << "#!/bin/sh\nexit 3\n";
  chmod(script.c_str(), 0700);
  EXPECT_EQ(shell::openLink(u"http://x.test/"), E_FAIL);
  std::ofstream(script) << "#!/bin/sh\nexec /bin/sleep 3\n";
  EXPECT_EQ(shell::openLink(u"http://x.test/"), S_OK);
}

TEST_F(FakeOpener, FailsWhenTheOpenerCannotStart) {
  EXPECT_EQ(shell::openLink(u"http://x.test/"), E_FAIL);
  EXPECT_EQ(shell::openLink(u""), E_INVALIDARG);
  EXPECT_EQ(shell::openLink(std::u16string_view(u"a\0b", 3)), E_INVALIDARG);
}

TEST(LinkCapture, TakesTheAddressInsteadOfStarting) {
  std::u16string captured;
  shell::setLinkCapture([&](std::u16string_view address) {
    captured = address;
    return E_UNEXPECTED;
  });
  EXPECT_EQ(shell::openLink(u"http://x.test/p"), E_UNEXPECTED);
  shell::setLinkCapture({});
  EXPECT_EQ(captured, u"http://x.test/p");
}

}  // namespace
