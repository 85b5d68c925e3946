// SPDX-License-Identifier: GPL-3.0-or-later
// The options, the About box and the update page, used from the running program as a person
// would: keys and menu commands on the main window, the real option pages of the utils library.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "Exe/settings/ProgramSettings.h"
#include "Exe/shell/AboutBox.h"
#include "Exe/shell/MainWindow.h"
#include "Exe/shell/ProgramVersion.h"
#include "Exe/views/OptionsListDialog.h"
#include "Exe/views/ThemeColours.h"
#include "Platform/base/Text.h"
#include "Platform/res/Resources.h"
#include "Platform/ui/Controls.h"
#include "Platform/ui/TestDriver.h"
#include "Platform/ui/Window.h"
#include "Shared/service/ServiceEndpoints.h"
#include "Shared/settings/Settings.h"
#include "tests/Exe/shell/program/ProgramRun.h"

namespace {

using quorbit::service::test::ServiceProcess;
using namespace std::chrono_literals;

constexpr int kDisplayPage = 456;
constexpr int kRefreshPage = 457;
constexpr int kThemeList = 658;
constexpr int kIntervalList = 661;
constexpr int kF1 = 0x70;

// A stand-in for the desktop's link opener, first on PATH: it writes each address it is given to
// a file instead of starting a browser.
class RecordedLinks {
 public:
  explicit RecordedLinks(const std::string& root)
      : folder_(root + "/opener"), file_(folder_ + "/opened") {
    std::filesystem::create_directory(folder_);
    const std::string script = folder_ + "/xdg-open";
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << file_ << "'\n";
    ::chmod(script.c_str(), 0700);
    if (const char* path = ::getenv("PATH")) oldPath_ = path;
    ::setenv("PATH", (folder_ + ":" + oldPath_).c_str(), 1);
  }
  ~RecordedLinks() { ::setenv("PATH", oldPath_.c_str(), 1); }

  // The addresses opened so far; the opener runs on its own, so wait a little for it.
  std::vector<std::string> opened(std::size_t expected) const {
    std::vector<std::string> lines;
    for (int i = 0; i < 100; ++i) {
      lines.clear();
      std::ifstream in(file_);
      for (std::string line; std::getline(in, line);) lines.push_back(line);
      if (lines.size() >= expected) break;
      std::this_thread::sleep_for(20ms);
    }
    return lines;
  }

 private:
  std::string folder_;
  std::string file_;
  std::string oldPath_;
};

class OptionsAndAboutTest : public ::testing::Test {
 protected:
  explicit OptionsAndAboutTest(std::vector<std::string> serviceArguments = {})
      : service(std::move(serviceArguments)) {}
  void SetUp() override {
    ASSERT_TRUE(service.running());
    pointAt(service);
    rememberSignIn(u"demo", text::fromUtf8(service.password()));
  }

  TemporaryUserFolders folders;
  ServiceProcess service;
};

WindowHandle mainList(ProgramRun& r) { return r.window().list().window(); }

// The whole way through the options: Ctrl+, opens the list, Return the selected page; what OK
// stores shows at once behind the list, a page left with Escape stores nothing, and the refresh
// is armed again with the new interval when the list closes.
TEST_F(OptionsAndAboutTest, PagesStoreOnOkShowAtOnceAndReArmTheRefresh) {
  ProgramRun run(service);
  Colour behindAfterOk = 0;
  int armsBefore = -1;
  int clearsBefore = -1;
  // First run of the list: Display, theme 1, OK; then Refresh, off, OK; then back out.
  run.answerDialog(OptionsListDialog::kTemplateId, [&](WindowHandle list) {
    ui::postToUiThread([&, list] {
      const WindowHandle rows = ui::control(list, kListControlId);
      ui::testing::pressKey(rows, VK_RETURN);  // row 0 is selected: the display page
      behindAfterOk = ui::listview::backgroundColour(mainList(run));
      ui::listview::setItemState(rows, 1, ui::listview::LVIS_SELECTED | ui::listview::LVIS_FOCUSED,
                                 ui::listview::LVIS_SELECTED | ui::listview::LVIS_FOCUSED);
      ui::testing::pressKey(rows, VK_RETURN);
      ui::testing::pressKey(list, VK_ESCAPE);
    });
  });
  run.answerDialog(kDisplayPage, [](WindowHandle page) {
    ui::postToUiThread([page] {
      ui::choice::setSelection(ui::control(page, kThemeList), 1);
      ui::testing::pressKey(page, VK_RETURN, ui::testing::kControl);
    });
  });
  run.answerDialog(kRefreshPage, [](WindowHandle page) {
    ui::postToUiThread([page] {
      ui::choice::setSelection(ui::control(page, kIntervalList), 0);
      ui::testing::pressSoftKey(page, 0);
    });
  });
  // Second run: Display, theme 3, Escape; Refresh, 30 minutes, OK; Escape leaves the list.
  run.answerDialog(OptionsListDialog::kTemplateId, [](WindowHandle list) {
    ui::postToUiThread([list] {
      const WindowHandle rows = ui::control(list, kListControlId);
      ui::testing::pressKey(rows, VK_RETURN);
      ui::listview::setItemState(rows, 1, ui::listview::LVIS_SELECTED | ui::listview::LVIS_FOCUSED,
                                 ui::listview::LVIS_SELECTED | ui::listview::LVIS_FOCUSED);
      ui::testing::pressKey(rows, VK_RETURN);
      ui::testing::pressKey(list, VK_ESCAPE);
    });
  });
  run.answerDialog(kRefreshPage, [](WindowHandle page) {
    ui::postToUiThread([page] {
      ui::choice::setSelection(ui::control(page, kIntervalList), 4);
      ui::testing::pressSoftKey(page, 0);
    });
  });
  run.answerDialog(kDisplayPage, [](WindowHandle page) {
    ui::postToUiThread([page] {
      ui::choice::setSelection(ui::control(page, kThemeList), 3);
      ui::testing::pressKey(page, VK_ESCAPE);
    });
  });

  std::int16_t themeAfterCancel = -1;
  int armsAfter = -1;
  int clearsAfter = -1;
  int armsAfterInterval = -1;
  EXPECT_EQ(run.run([&](ProgramRun& r) {
    ASSERT_TRUE(r.waitUntilIdle());
    armsBefore = r.scheduler.arms.load();
    clearsBefore = r.scheduler.clears.load();
    r.onUi([&] { ui::testing::pressKey(r.window().window(), ',', ui::testing::kControl); });
    armsAfter = r.scheduler.arms.load();
    clearsAfter = r.scheduler.clears.load();
    r.onUi([&] { ui::testing::pressKey(r.window().window(), ',', ui::testing::kControl); });
    r.onUi([&] { themeAfterCancel = r.window().settings().Theme; });
    armsAfterInterval = r.scheduler.arms.load();
  }),
            18);
  EXPECT_EQ(run.count(OptionsListDialog::kTemplateId), 2);
  EXPECT_EQ(run.count(kDisplayPage), 2);
  EXPECT_EQ(run.count(kRefreshPage), 2);
  EXPECT_EQ(behindAfterOk, ThemeColours::colour(1, ThemeColours::kBackground));
  EXPECT_EQ(themeAfterCancel, 1);
  // With the checks turned off, closing the list cleared the pending start and armed nothing.
  EXPECT_EQ(armsAfter, armsBefore);
  EXPECT_GT(clearsAfter, clearsBefore);
  // A new interval is armed as the list closes.
  EXPECT_EQ(armsAfterInterval, armsAfter + 1);

  Settings saved;
  ASSERT_EQ(LoadProgramSettings(saved), S_OK);
  EXPECT_EQ(saved.Theme, 1);
  EXPECT_EQ(saved.Refresh, 30);
}

// The main menu shows each command's key beside it, as the accelerator table gives it (the first
// key of a command that has two), also inside the Help sub-menu; the left soft key's command is
// not in the menu, and a command without a key shows none.
TEST_F(OptionsAndAboutTest, TheMainMenuShowsTheKeyOfEachCommand) {
  const std::pair<int, std::u16string> kKeys[] = {
      {MainWindow::kRefresh, u"F5"},       {MainWindow::kGoToUser, u"Ctrl+G"},
      {MainWindow::kMyProfile, u"Ctrl+P"}, {MainWindow::kOptions, u"Ctrl+,"},
      {MainWindow::kAbout, u"F1"},         {MainWindow::kExit, u"Ctrl+Q"},
      {MainWindow::kMentionsView, u""},
  };
  ProgramRun run(service);
  std::vector<std::u16string> shown;
  EXPECT_EQ(run.run([&](ProgramRun& r) {
    ASSERT_TRUE(r.waitUntilIdle());
    r.onUi([&] {
      ASSERT_TRUE(ui::testing::pressSoftKey(r.window().window(), 1));
      for (const auto& [command, keys] : kKeys) {
        shown.push_back(ui::testing::openMenuShortcut(command));
      }
      ui::testing::pressKeyInMenu(VK_ESCAPE);
    });
  }),
            18);
  ASSERT_EQ(shown.size(), std::size(kKeys));
  for (std::size_t i = 0; i < shown.size(); ++i) {
    EXPECT_EQ(text::toUtf8(shown[i]), text::toUtf8(kKeys[i].second))
        << "command " << kKeys[i].first;
  }
}

TEST_F(OptionsAndAboutTest, F1ShowsNameAndVersionAndReturnClosesIt) {
  ProgramRun run(service);
  std::vector<std::u16string> titles;
  int leftOpen = 0;
  auto pressReturn = [&](WindowHandle box) {
    titles.push_back(ui::text(ui::control(box, AboutBox::kNameAndVersion)) + u"|" +
                     res::string(150));
    ui::postToUiThread([&, box] {
      ui::testing::pressKey(box, VK_RETURN);
      // A box that Return left open would hold the run; close it and count it.
      ui::postToUiThread([&, box] {
        if (ui::endDialog(box, IDCANCEL)) ++leftOpen;
      });
    });
  };
  run.answerDialog(AboutBox::kTemplateId, pressReturn);
  run.answerDialog(AboutBox::kTemplateId, pressReturn);
  HRESULT shown = E_UNEXPECTED;
  EXPECT_EQ(run.run([&](ProgramRun& r) {
    ASSERT_TRUE(r.waitUntilIdle());
    r.onUi([&] { ui::testing::pressKey(r.window().window(), kF1); });
    r.onUi([&] { shown = r.window().ShowAbout(); });
  }),
            18);
  EXPECT_EQ(run.count(AboutBox::kTemplateId), 2);
  EXPECT_EQ(leftOpen, 0);
  EXPECT_EQ(shown, S_OK);
  ASSERT_EQ(titles.size(), 2u);
  EXPECT_EQ(titles[0], u"Quorbit (v" + std::u16string(ProgramVersion) + u")|Quorbit");
}

TEST_F(OptionsAndAboutTest, TheBoxLinksOpenInTheBrowserAndTheUpdateLinkEndsTheProgram) {
  RecordedLinks links(folders.root());
  ProgramRun run(service);
  run.answerDialog(AboutBox::kTemplateId, [](WindowHandle box) {
    ui::postToUiThread([box] {
      ui::testing::tap(ui::control(box, AboutBox::kWebLink), Point{2, 2});
      ui::testing::tap(ui::control(box, AboutBox::kUpdateLink), Point{2, 2});
    });
  });
  bool endedByItself = false;
  EXPECT_EQ(run.run([&](ProgramRun& r) {
    ASSERT_TRUE(r.waitUntilIdle());
    r.onUi([&] { ui::testing::chooseMenuItem(r.window().window(), 1, MainWindow::kAbout); });
    std::this_thread::sleep_for(200ms);
    r.onUi([&] {});  // skipped once the window is gone
    endedByItself = true;
  }),
            18);
  EXPECT_TRUE(endedByItself);
  const ServiceEndpoints endpoints = ServiceEndpoints::load();
  // Each link starts an opener of its own, not waited for: they may write in either order.
  std::vector<std::string> opened = links.opened(2);
  std::vector<std::string> expected{
      text::toUtf8(endpoints.menuLink),
      text::toUtf8(endpoints.updateSite) + "mobile/update.aspx?id=8&ver=" + kProgramVersionUtf8};
  std::sort(opened.begin(), opened.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(opened, expected);
}

// Without a browser the desktop's opener fails (xdg-open exits with 3): the web page of the menu
// says so instead of doing nothing, and the update page says so instead of closing the program.
TEST_F(OptionsAndAboutTest, ALinkThatCannotBeOpenedIsReportedAndTheProgramStays) {
  RecordedLinks links(folders.root());
  const std::string opener = folders.root() + "/opener/xdg-open";
  std::ofstream(opener) << "#!/bin/sh\nexit 3\n";
  ProgramRun run(service);
  bool stayed = false;
  EXPECT_EQ(run.run([&](ProgramRun& r) {
    ASSERT_TRUE(r.waitUntilIdle());
    r.onUi([&] {
      ui::testing::chooseMenuItem(r.window().window(), 1, MainWindow::kOpenMenuLink);
      ui::testing::chooseMenuItem(r.window().window(), 1, MainWindow::kUpdatePage);
    });
    std::this_thread::sleep_for(200ms);
    r.onUi([&] { stayed = ui::isWindow(r.window().window()); });
  }),
            18);
  EXPECT_TRUE(stayed);
  EXPECT_EQ(run.boxCount(1080), 2);
}

class SlowMentionsOptionsTest : public OptionsAndAboutTest {
 protected:
  SlowMentionsOptionsTest()
      : OptionsAndAboutTest({"--fault", "/statuses/mentions.xml=delay:1500"}) {}
};

// The close that follows the update page is refused while a load runs: the program stays.
TEST_F(SlowMentionsOptionsTest, UpdatePageDuringALoadLeavesTheProgramOpen) {
  RecordedLinks links(folders.root());
  ProgramRun run(service);
  bool stayed = false;
  EXPECT_EQ(run.run([&](ProgramRun& r) {
    ASSERT_TRUE(r.waitUntilIdle());
    r.onUi([&] {
      r.window().ShowView(MainWindow::kMentionsView);
      ui::testing::chooseMenuItem(r.window().window(), 1, MainWindow::kUpdatePage);
    });
    std::this_thread::sleep_for(300ms);
    r.onUi([&] { stayed = ui::isWindow(r.window().window()) && r.window().list().busy(); });
    ASSERT_TRUE(r.waitUntilIdle());
  }),
            18);
  EXPECT_TRUE(stayed);
  EXPECT_EQ(links.opened(1).size(), 1u);
}

}  // namespace
