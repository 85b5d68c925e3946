// SPDX-License-Identifier: GPL-3.0-or-later
// The program on a phone: a screen of 720 x 1440 pixels at a scale of 2, so 360 x 720 logical
// pixels, as the screen tells it (no QUORBIT_SCREEN). The main window and the dialogs over it
// take the whole screen, with the soft keys along its bottom edge.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "Exe/shell/MainWindow.h"
#include "Exe/views/OptionsListDialog.h"
#include "Platform/base/Text.h"
#include "Platform/ui/Menu.h"
#include "Platform/ui/Screen.h"
#include "Platform/ui/TestDriver.h"
#include "Platform/ui/Window.h"
#include "tests/Exe/shell/program/ProgramRun.h"

namespace {

using quorbit::service::test::ServiceProcess;

char screenFile[] = "/tmp/quorbit-phone-screen-XXXXXX";

// Before the layer starts its application: one offscreen screen of the phone's pixels, scaled.
const bool phoneScreen = [] {
  const int fd = ::mkstemp(screenFile);
  if (fd < 0) return false;
  const std::string screens =
      R"({"screens": [{"name": "Phone", "x": 0, "y": 0, "width": 720, "height": 1440,)"
      R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
  const bool written =
      ::write(fd, screens.data(), screens.size()) == static_cast<ssize_t>(screens.size());
  ::close(fd);
  std::atexit([] { std::remove(screenFile); });
  ::setenv("QT_QPA_PLATFORM", (std::string("offscreen:configfile=") + screenFile).c_str(), 1);
  ::setenv("QT_SCALE_FACTOR", "2", 1);
  ::unsetenv("QUORBIT_SCREEN");
  return written;
}();

constexpr Rect kWholeScreen{0, 0, 360, 720};

class PhoneScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(phoneScreen);
    ASSERT_TRUE(service.running());
    pointAt(service);
    rememberSignIn(u"demo", text::fromUtf8(service.password()));
  }

  TemporaryUserFolders folders;
  ServiceProcess service;
};

std::string shown(const Rect& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.width()) +
         "x" + std::to_string(r.height());
}

TEST_F(PhoneScreenTest, TheMainWindowAndItsDialogsTakeTheWholeScreen) {
  ProgramRun run(service);
  bool phone = false;
  Rect main, mainBar, options, optionsBar;
  run.answerDialog(OptionsListDialog::kTemplateId, [&](WindowHandle dialog) {
    options = ui::testing::screenBounds(dialog);
    optionsBar = ui::testing::screenBounds(ui::menuBarOf(dialog));
    ui::endDialog(dialog, IDCANCEL);
  });
  EXPECT_EQ(run.run([&](ProgramRun& r) {
    ASSERT_TRUE(r.waitUntilIdle());
    r.onUi([&] {
      phone = ui::isPhoneScreen();
      main = ui::testing::screenBounds(r.window().window());
      mainBar = ui::testing::screenBounds(ui::menuBarOf(r.window().window()));
      ui::sendMessage(r.window().window(), WM_COMMAND, MainWindow::kOptions, 0);
    });
  }),
            18);
  EXPECT_TRUE(phone) << "a screen 360 pixels wide is a phone's";
  EXPECT_EQ(shown(main), shown(kWholeScreen));
  EXPECT_EQ(mainBar.bottom, kWholeScreen.bottom) << "the soft keys sit on the screen's bottom edge";
  EXPECT_EQ(mainBar.right - mainBar.left, kWholeScreen.width());
  EXPECT_EQ(shown(options), shown(kWholeScreen));
  EXPECT_EQ(optionsBar.bottom, kWholeScreen.bottom);
}

}  // namespace
