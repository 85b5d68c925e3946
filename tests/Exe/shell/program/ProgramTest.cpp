// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "Exe/settings/AccountsDialog.h"
#include "Exe/settings/ProgramSettings.h"
#include "Exe/settings/SignInDialog.h"
#include "Exe/shell/MainWindow.h"
#include "Exe/views/BrowseChoices.h"
#include "Exe/views/OptionsListDialog.h"
#include "Exe/views/OwnerDrawList.h"
#include "Exe/views/TimelineDialog.h"
#include "Platform/base/Text.h"
#include "Platform/registry/Key.h"
#include "Platform/clock/AutomationDate.h"
#include "Platform/clock/SystemClock.h"
#include "Platform/registry/StateStore.h"
#include "Platform/registry/UserStore.h"
#include "Platform/res/Resources.h"
#include "Platform/ui/Controls.h"
#include "Platform/ui/Menu.h"
#include "Platform/ui/PassingLine.h"
#include "Platform/ui/TestDriver.h"
#include "Platform/ui/Window.h"
#include "Shared/service/ServiceEndpoints.h"
#include "Shared/settings/Settings.h"
#include "Shared/settings/SettingsKey.h"
#include "tests/Exe/shell/program/ProgramRun.h"
#include "tests/support/ScreenForm.h"

extern char** environ;

namespace {

using quorbit::service::test::ServiceProcess;
using namespace std::chrono_literals;

constexpr int kSignIn = SignInDialog::kTemplateId;

class ProgramTest : public ::testing::Test {
 protected:
  explicit ProgramTest(std::vector<std::string> serviceArguments = {})
      : service(std::move(serviceArguments)) {}
  void SetUp() override {
    ASSERT_TRUE(service.running());
    pointAt(service);
  }
  std::u16string password() const { return text::fromUtf8(service.password()); }
  void signedInBefore() { rememberSignIn(u"demo", password()); }

  TemporaryUserFolders folders;
  ServiceProcess service;
};

// Starts the program binary with args in this process's environment and returns its exit code.
int runSecondProgram(std::vector<std::string> args) {
  std::string path = QUORBIT_BIN_DIR "/Quorbit";
  std::vector<char*> argv{path.data()};
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The clock the program reads moves minutes ahead of the real one.
bool moveClockOn(int minutes) {
  double now = 0.0;
  wallclock::CalendarFields later;
  return wallclock::toAutomationDate(wallclock::nowUtc(), now) &&
         wallclock::fromAutomationDate(now + minutes / (24.0 * 60.0), later) &&
         wallclock::setTestNow(later);
}

TEST_F(ProgramTest, WithoutRememberedSignInTheDialogOpensAndCancelEndsTheProgram) {
  ProgramRun run(service);
  EXPECT_EQ(run.run(), 18);
  EXPECT_EQ(run.count(kSignIn), 1);
  // The cancel closed the program at once: nothing was loaded, nothing armed.
  EXPECT_EQ(run.scheduler.arms.load(), 0);
}

TEST_F(ProgramTest, GoodSignInShowsFriendsAndIsRememberedWithItsHintsOnce) {
  const ScreenFormScope phone("phone");  // the phone's boxes after each action
  {
    ProgramRun run(service);
    run.answerSignIn(ProgramRun::typeAndSignIn(u"demo", password()));
    std::u16string title;
    int rows = 0;
    std::u16string firstAuthor;
    TimelineKind kind = TimelineKind::None;
    EXPECT_EQ(run.run([&](ProgramRun& r) {
      ASSERT_TRUE(r.waitUntilIdle());
      r.onUi([&] {
        MainWindow& window = r.window();
        title = ui::text(window.window());
        rows = window.list().ItemCount();
        kind = window.CurrentKind();
        if (auto entry = window.list().RowEntry(0)) firstAuthor = entry->screenName();
      });
    }),
              18);
    EXPECT_EQ(run.count(kSignIn), 1);
    EXPECT_EQ(kind, TimelineKind::Tweets);
    EXPECT_EQ(rows, 20);
    EXPECT_FALSE(firstAuthor.empty());
    EXPECT_EQ(title, u"Quorbit - demo · Friends timeline");
    EXPECT_EQ(run.boxCount(300), 1);
    EXPECT_EQ(run.boxCount(301), 1);
    // The successful load armed the timed refresh; the close cleared it.
    EXPECT_GE(run.scheduler.arms.load(), 1);
  }
  Settings settings;
  ASSERT_EQ(LoadProgramSettings(settings), S_OK);
  EXPECT_EQ(settings.LastUser, u"demo");
  // Compared without printing: a password never shows in the output.
  EXPECT_TRUE(settings.LastPassword == password());

  // The next start signs in by itself and shows neither the dialog nor the hints again.
  ProgramRun again(service);
  int rows = 0;
  EXPECT_EQ(again.run([&](ProgramRun& r) {
    ASSERT_TRUE(r.waitUntilIdle());
    r.onUi([&] { rows = r.window().list().ItemCount(); });
  }),
            18);
  EXPECT_EQ(again.count(kSignIn), 0);
  EXPECT_EQ(again.boxCount(300) + again.boxCount(301), 0);
  EXPECT_EQ(rows, 20);
}

// The prompt came back without a word of why, under a title that already named the refused user.
TEST_F(ProgramTest, WrongPasswordOpensTheSignInAgainUntilTheServiceAcceptsIt) {
  ProgramRun run(service);
  run.answerSignIn(ProgramRun::typeAndSignIn(u"demo", u"not-the-password"));
  std::u16string note, refusedNote, titleWhileRefused;
  run.answerSignIn([&](WindowHandle dialog) {
    note = ui::text(ui::control(dialog, SignInDialog::kNoteLabel));
    refusedNote = res::string(SignInDialog::kRefusedNote);
    titleWhileRefused = ui::text(run.window().window());
    ProgramRun::typeAndSignIn(u"demo", password())(dialog);
  });
  int rows = 0;
  std::u16string title;
  EXPECT_EQ(run.run([&](ProgramRun& r) {
    ASSERT_TRUE(r.waitUntilIdle());
    r.onUi([&] {
      rows = r.window().list().ItemCount();
      title = ui::text(r.window().window());
    });
  }),
            18);
  ASSERT_EQ(run.count(kSignIn), 2);
  EXPECT_FALSE(note.empty());
  EXPECT_EQ(note, refusedNote);
  EXPECT_EQ(titleWhileRefused, u"Quorbit");
  EXPECT_EQ(title, u"Quorbit - demo · Friends timeline");
  // The second prompt comes back filled with what the service refused.
  EXPECT_EQ(run.seen[0].userName, u"");
  EXPECT_EQ(run.seen[1].userName, u"demo");
  EXPECT_EQ(rows, 20);
  Settings settings;
  ASSERT_EQ(LoadProgramSettings(settings), S_OK);
  // Compared without printing: a password never shows in the output.
  EXPECT_TRUE(settings.LastPassword == password());
}

// The friends timeline showed its newest row; erin posts two statuses and the user refreshes: the
// title names the timeline and ends in "(2)", as does the timeline's menu item. Quit and start
// again: the list opens at the same row with the same count, and going to the top clears it.
TEST_F(ProgramTest, TheUnreadCountShowsInTheTitleAndSurvivesARestart) {
  signedInBefore();
  quorbit::service::test::HttpClient http;
  struct Seen {
    std::u16string title;
    std::u16string friendsItem;
    std::u16string selected;
  };
  const auto look = [](ProgramRun& r) {
    Seen seen;
    r.onUi([&] {
      MainWindow& window = r.window();
      seen.title = ui::text(window.window());
      ui::MenuHandle menu = ui::softKeyMenu(window.menuBar(), 599);
      ui::sendMessage(window.window(), WM_INITMENUPOPUP, reinterpret_cast<WParam>(menu), 0);
      seen.friendsItem = ui::menuItemText(menu, MainWindow::kFriendsView, ui::MF_BYCOMMAND);
      const int row = window.list().GetSelectedIndex();
      if (auto entry = window.list().RowEntry(static_cast<std::size_t>(row))) {
        seen.selected = entry->id();
      }
    });
    return seen;
  };
  Seen refreshed, restarted, atTop;
  {
    ProgramRun run(service);
    EXPECT_EQ(run.run([&](ProgramRun& r) {
      ASSERT_TRUE(r.waitUntilIdle());
      for (const char* text : {"first%20of%20two", "second%20of%20two"}) {
        ASSERT_EQ(
            http.postAs(service, std::string("statuses/update.xml?status=") + text, "erin").status,
            200);
      }
      r.onUi([&] { ui::testing::chooseMenuItem(r.window().window(), 1, MainWindow::kRefresh); });
      ASSERT_TRUE(r.waitUntilIdle());
      refreshed = look(r);
    }),
              18);
  }
  ProgramRun again(service);
  EXPECT_EQ(again.run([&](ProgramRun& r) {
    ASSERT_TRUE(r.waitUntilIdle());
    restarted = look(r);
    r.onUi([&] { ui::testing::pressKey(r.window().list().window(), 0x24); });  // Home
    atTop = look(r);
  }),
            18);
  EXPECT_EQ(refreshed.title, u"Quorbit - demo · Friends timeline (2)");
  EXPECT_EQ(refreshed.friendsItem, u"Friends timeline (2)");
  EXPECT_EQ(restarted.title, refreshed.title);
  EXPECT_EQ(restarted.selected, refreshed.selected);
  EXPECT_EQ(atTop.title, u"Quorbit - demo · Friends timeline");
  EXPECT_EQ(atTop.friendsItem, u"Friends timeline");
}

TEST_F(ProgramTest, MenuShowsTheMentionTheViewAndNowPlaying) {
  signedInBefore();
  ProgramRun run(service);
  struct MenuState {
    std::u16string mentionsText;
    int friendsState = 0;
    int nowPlayingState = 0;
  };
  std::vector<MenuState> states;
  EXPECT_EQ(run.run([&](ProgramRun& r) {
    ASSERT_TRUE(r.waitUntilIdle());
    r.onUi([&] {
      WindowHandle window = r.window().window();
      ui::MenuHandle menu = ui::softKeyMenu(r.window().menuBar(), 599);
      auto look = [&] {
        ui::sendMessage(window, WM_INITMENUPOPUP, reinterpret_cast<WParam>(menu), 0);
        states.push_back({ui::menuItemText(menu, MainWindow::kMentionsView, ui::MF_BYCOMMAND),
                          ui::menuItemState(menu, MainWindow::kFriendsView, ui::MF_BYCOMMAND),
                          ui::menuItemState(menu, MainWindow::kNowPlaying, ui::MF_BYCOMMAND)});
      };
      look();
      ui::testing::chooseMenuItem(window, 1, MainWindow::kNowPlaying);  // asks, answered Yes
      look();
      ui::testing::chooseMenuItem(window, 1, MainWindow::kNowPlaying);
      look();
    });
  }),
            18);
  ASSERT_EQ(states.size(), 3u);
  EXPECT_EQ(states[0].mentionsText, u"@demo");
  EXPECT_TRUE(states[0].friendsState & ui::MF_CHECKED);
  EXPECT_FALSE(states[0].nowPlayingState & ui::MF_CHECKED);
  EXPECT_TRUE(states[1].nowPlayingState & ui::MF_CHECKED);
  EXPECT_FALSE(states[2].nowPlayingState & ui::MF_CHECKED);
}

TEST_F(ProgramTest, LeftSoftKeySwitchesBetweenReceivedAndSentMessages) {
  signedInBefore();
  ProgramRun run(service);
  struct Seen {
    TimelineKind kind;
    std::u16string label;
    bool keyEnabledDuringLoad;
  };
  std::vector<Seen> views;
  EXPECT_EQ(run.run([&](ProgramRun& r) {
    ASSERT_TRUE(r.waitUntilIdle());
    auto act = [&](auto action) {
      bool enabled = true;
      r.onUi([&] {
        action();
        enabled = ui::isSoftKeyEnabled(r.window().menuBar(), MainWindow::kLeftSoftKey);
      });
      ASSERT_TRUE(r.waitUntilIdle());
      r.onUi([&] {
        views.push_back({r.window().CurrentKind(),
                         ui::softKeyText(r.window().menuBar(), MainWindow::kLeftSoftKey), enabled});
      });
    };
    act([&] { ui::testing::chooseMenuItem(r.window().window(), 1, MainWindow::kMessagesView); });
    act([&] { ui::testing::pressSoftKey(r.window().window(), 0); });
    act([&] { ui::testing::pressSoftKey(r.window().window(), 0); });
    act([&] { ui::testing::chooseMenuItem(r.window().window(), 1, MainWindow::kFriendsView); });
  }),
            18);
  res::load(QUORBIT_BIN_DIR "/QuorbitRes.rcc");
  const std::u16string received = res::string(319), sent = res::string(320),
                       post = res::string(317);
  ASSERT_EQ(views.size(), 4u);
  EXPECT_EQ(views[0].kind, TimelineKind::DMReceived);
  EXPECT_EQ(views[0].label, sent);
  EXPECT_EQ(views[1].kind, TimelineKind::DMSent);
  EXPECT_EQ(views[1].label, received);
  EXPECT_EQ(views[2].kind, TimelineKind::DMReceived);
  EXPECT_EQ(views[2].label, sent);
  EXPECT_EQ(views[3].kind, TimelineKind::Tweets);
  EXPECT_EQ(views[3].label, post);
  // The key is taken away while a switch between the message views loads.
  EXPECT_FALSE(views[0].keyEnabledDuringLoad);
  EXPECT_FALSE(views[1].keyEnabledDuringLoad);
  EXPECT_TRUE(views[3].keyEnabledDuringLoad);
  res::unload();
}

// Closes a timeline dialog once its list shows rows or a line about its load.
void closeWhenLoaded(WindowHandle dialog) {
  ui::postToUiThread([dialog] {
    if (!ui::isWindow(dialog)) return;
    const WindowHandle list = ui::control(dialog, kListControlId);
    if (ui::listview::itemCount(list) > 0 || !ui::listview::notice(list).empty()) {
      ui::endDialog(dialog, IDCANCEL);
    } else {
      closeWhenLoaded(dialog);
    }
  });
}

TEST_F(ProgramTest, TheBrowseMenuListsPinsAndGreysTimelinesTheServerLacks) {
  signedInBefore();
  BrowseChoices choices(std::u16string(u"demo"));
  ASSERT_EQ(choices.pin({TimelineKind::Tag, u"quorbitmeet"}), S_OK);
  ASSERT_EQ(choices.markNotAnswered(TimelineKind::Public), S_OK);
  ProgramRun run(service);  // the 2010 dialect: no tags either
  run.answerDialog(TimelineDialog::kTemplateId, closeWhenLoaded);
  struct Seen {
    std::u16string pinText;
    bool publicGreyed, tagsGreyed, pinGreyed, searchGreyed;
  };
  std::vector<Seen> seen;
  EXPECT_EQ(run.run([&](ProgramRun& r) {
    ASSERT_TRUE(r.waitUntilIdle());
    const auto look = [&] {
      r.onUi([&] {
        ui::MenuHandle menu = ui::softKeyMenu(r.window().menuBar(), 599);
        ui::sendMessage(r.window().window(), WM_INITMENUPOPUP, reinterpret_cast<WParam>(menu), 0);
        const auto greyed = [&](int command) {
          return (ui::menuItemState(menu, command, ui::MF_BYCOMMAND) & ui::MF_GRAYED) != 0;
        };
        seen.push_back({ui::menuItemText(menu, BrowseMenu::kFirstPin, ui::MF_BYCOMMAND),
                        greyed(BrowseMenu::kPublic), greyed(BrowseMenu::kTags),
                        greyed(BrowseMenu::kFirstPin), greyed(BrowseMenu::kSearch)});
      });
    };
    look();
    r.onUi([&] { ui::testing::chooseMenuItem(r.window().window(), 1, BrowseMenu::kFirstPin); });
    // The command is posted: the dialog runs, and is closed, after the choice returns.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (choices.answered(TimelineKind::Tag) && std::chrono::steady_clock::now() < end) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    look();
  }),
            18);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].pinText, u"#quorbitmeet");
  EXPECT_TRUE(seen[0].publicGreyed);
  EXPECT_FALSE(seen[0].tagsGreyed);
  EXPECT_FALSE(seen[0].pinGreyed);
  // The pinned tag's load found no tags on this server: said once, then greyed with Tags….
  EXPECT_EQ(run.count(TimelineDialog::kTemplateId), 1);
  int told = 0;
  for (const SeenModal& modal : run.seen) told += modal.text == res::string(1170);
  EXPECT_EQ(told, 1);
  EXPECT_TRUE(seen[1].tagsGreyed);
  EXPECT_TRUE(seen[1].pinGreyed);
  EXPECT_FALSE(seen[1].searchGreyed);
}

TEST_F(ProgramTest, ChoosingTheShownViewDoesNothing) {
  signedInBefore();
  ProgramRun run(service);
  EXPECT_EQ(run.run([&](ProgramRun& r) {
    ASSERT_TRUE(r.waitUntilIdle());
    r.onUi([&] {
      MainWindow& window = r.window();
      const int rows = window.list().ItemCount();
      const int clears = r.scheduler.clears.load();
      ui::testing::chooseMenuItem(window.window(), 1, MainWindow::kFriendsView);
      // No load started: the rows stay and the timed refresh was not touched.
      EXPECT_FALSE(window.list().busy());
      EXPECT_EQ(window.list().ItemCount(), rows);
      EXPECT_EQ(r.scheduler.clears.load(), clears);
    });
  }),
            18);
}

// Ctrl+P opens the signed-in user's own profile, where following and messaging oneself are greyed;
// Escape closes it and the program goes on.
TEST_F(ProgramTest, MyProfileOpensTheSignedInUsersProfile) {
  signedInBefore();
  ProgramRun run(service);
  std::u16string title;
  int followState = -1;
  int messageState = -1;
  run.answerDialog(453, [&](WindowHandle profile) {
    title = ui::text(profile);
    const ui::MenuHandle menu = ui::softKeyMenu(ui::menuBarOf(profile), 599);
    ui::sendMessage(profile, WM_INITMENUPOPUP, reinterpret_cast<WParam>(menu), 0);
    followState = ui::menuItemState(menu, 514, ui::MF_BYCOMMAND);
    messageState = ui::menuItemState(menu, 526, ui::MF_BYCOMMAND);
    ui::testing::pressKey(profile, VK_ESCAPE);
  });
  EXPECT_EQ(run.run([&](ProgramRun& r) {
    ASSERT_TRUE(r.waitUntilIdle());
    r.onUi([&] { ui::testing::pressKey(r.window().window(), 'P', ui::testing::kControl); });
  }),
            18);
  EXPECT_EQ(run.count(453), 1);
  EXPECT_EQ(title, u"Demo User");
  EXPECT_TRUE(followState & ui::MF_GRAYED);
  EXPECT_TRUE(messageState & ui::MF_GRAYED);
}

// Ctrl+G asks the library's prompt for a user, starting from the selected row's author: OK greys
// while the name is empty, typing enables it, and Escape cancels without going anywhere.
TEST_F(ProgramTest, GoToUserPromptsForAName) {
  signedInBefore();
  ProgramRun run(service);
  std::u16string initial;
  bool okAtStart = false, okWhenEmpty = true, okAfterTyping = false;
  run.answerDialog(454, [&](WindowHandle prompt) {
    const WindowHandle bar = ui::menuBarOf(prompt);
    const WindowHandle edit = ui::control(prompt, 651);
    initial = ui::text(edit);
    okAtStart = ui::isSoftKeyEnabled(bar, IDOK);
    ui::setText(edit, u"");
    okWhenEmpty = ui::isSoftKeyEnabled(bar, IDOK);
    ui::testing::typeText(edit, u"alice");
    okAfterTyping = ui::isSoftKeyEnabled(bar, IDOK);
    ui::testing::pressKey(prompt, VK_ESCAPE);
  });
  HRESULT result = S_OK;
  EXPECT_EQ(run.run([&](ProgramRun& r) {
    ASSERT_TRUE(r.waitUntilIdle());
    r.onUi([&] { ui::testing::pressKey(r.window().window(), 'G', ui::testing::kControl); });
    r.onUi([&] { result = r.window().GoToUser(nullptr); });
  }),
            18);
  EXPECT_EQ(run.count(454), 2);
  EXPECT_FALSE(initial.empty());
  EXPECT_TRUE(okAtStart);
  EXPECT_FALSE(okWhenEmpty);
  EXPECT_TRUE(okAfterTyping);
  EXPECT_EQ(result, E_FAIL);
  EXPECT_EQ(run.count(453), 0) << "no profile opens after a cancel";
}

// Ctrl+G asks for a screen name and opens that user's profile; unfollowing there changes the
// friendship on the service.
TEST_F(ProgramTest, GoToUserOpensTheTypedUsersProfileWhereTheyCanBeUnfollowed) {
  const ScreenFormScope phone("phone");  // the phone's boxes after each action
  signedInBefore();
  ProgramRun run(service);
  quorbit::service::test::HttpClient http;
  const auto follows = [&] {
    return http.getAs(service, "friendships/exists.xml?user_a=demo&user_b=carol").body;
  };
  ASSERT_NE(follows().find("true"), std::string::npos);
  run.answerDialog(454, [](WindowHandle prompt) {
    WindowHandle edit = ui::control(prompt, 651);
    ui::setText(edit, u"");
    ui::testing::typeText(edit, u" @carol ");  // as a person may type it
    ui::testing::pressKey(prompt, VK_RETURN, ui::testing::kControl);
  });
  std::u16string title;
  run.answerDialog(453, [&](WindowHandle profile) {
    title = ui::text(profile);
    ui::testing::chooseMenuItem(profile, 1, 514);  // Unfollow, answered Yes
  });
  EXPECT_EQ(run.run([&](ProgramRun& r) {
    ASSERT_TRUE(r.waitUntilIdle());
    r.onUi([&] { ui::testing::pressKey(r.window().window(), 'G', ui::testing::kControl); });
  }),
            18);
  EXPECT_EQ(run.count(454), 1);
  EXPECT_EQ(run.count(453), 1);
  EXPECT_EQ(title, u"Carol Okafor");
  EXPECT_NE(follows().find("false"), std::string::npos);
}

// The same program against a server that has blocks.
class BlockingServerTest : public ProgramTest {
 protected:
  BlockingServerTest() : ProgramTest({"--dialect", "gnusocial"}) {}
};

// A block from the profile reaches the server, and the next refresh of the friends timeline
// leaves the blocked user's statuses out, also those it held before.
TEST_F(BlockingServerTest, ABlockFromTheProfileReachesTheServerAndEmptiesTheTimelineOfThem) {
  signedInBefore();
  quorbit::service::test::HttpClient http;
  ASSERT_EQ(http.postAs(service, "statuses/update.xml?status=erin%20was%20here", "erin").status,
            200);
  ProgramRun run(service);
  run.answerDialog(454, [](WindowHandle prompt) {
    ui::testing::typeText(ui::control(prompt, 651), u"erin");
    ui::testing::pressKey(prompt, VK_RETURN, ui::testing::kControl);
  });
  std::u16string blockedLine;
  run.answerDialog(453, [&](WindowHandle profile) {
    ui::testing::chooseMenuItem(profile, 1, 551);  // Block, answered Yes
    blockedLine = ui::lastPassingLine();
    ui::testing::pressKey(profile, VK_ESCAPE);
  });
  const auto erinRows = [](ProgramRun& r) {
    int rows = 0;
    r.onUi([&] {
      TimelineList& list = r.window().list();
      for (int i = 0; i < list.ItemCount(); ++i) {
        rows += list.RowEntry(static_cast<std::size_t>(i))->screenName() == u"erin";
      }
    });
    return rows;
  };
  int before = 0, after = 0;
  EXPECT_EQ(run.run([&](ProgramRun& r) {
    ASSERT_TRUE(r.waitUntilIdle());
    before = erinRows(r);
    r.onUi([&] { ui::testing::pressKey(r.window().window(), 'G', ui::testing::kControl); });
    r.onUi([&] { ui::testing::chooseMenuItem(r.window().window(), 1, MainWindow::kRefresh); });
    ASSERT_TRUE(r.waitUntilIdle());
    after = erinRows(r);
  }),
            18);
  EXPECT_GE(before, 1);
  EXPECT_EQ(after, 0);
  EXPECT_EQ(run.count(453), 1);
  // On a desktop the block is told in passing; only the question was a box.
  EXPECT_EQ(blockedLine.rfind(u"You blocked ", 0), 0u) << text::toUtf8(blockedLine);
  ASSERT_EQ(run.seen.size(), 3u);  // the prompt, the profile and the question
  EXPECT_EQ(run.seen.back().kind, ui::ModalEvent::Kind::MessageBox);
  const std::string shown = http.getAs(service, "users/show.xml?screen_name=erin").body;
  EXPECT_NE(shown.find("<statusnet:blocking>true</statusnet:blocking>"), std::string::npos)
      << shown;
}

// A name the service does not know: Go to user says there is no such user, in the server's words,
// and opens no profile.
TEST_F(ProgramTest, GoToAnUnknownUserSaysThereIsNoSuchUser) {
  signedInBefore();
  ProgramRun run(service);
  run.answerDialog(454, [](WindowHandle prompt) {
    WindowHandle edit = ui::control(prompt, 651);
    ui::setText(edit, u"");
    ui::testing::typeText(edit, u"nobody_here");
    ui::testing::pressKey(prompt, VK_RETURN, ui::testing::kControl);
  });
  EXPECT_EQ(run.run([&](ProgramRun& r) {
    ASSERT_TRUE(r.waitUntilIdle());
    r.onUi([&] { ui::testing::pressKey(r.window().window(), 'G', ui::testing::kControl); });
  }),
            18);
  EXPECT_EQ(run.count(453), 0);
  ASSERT_FALSE(run.seen.empty());
  EXPECT_EQ(run.seen.back().text, u"There is no user \"nobody_here\". The server said: Not found");
}

// The prompt offers the selected row's author with the name selected, so a name typed at once
// replaces it rather than being added to it.
TEST_F(ProgramTest, GoToUserTypingReplacesTheOfferedName) {
  signedInBefore();
  ProgramRun run(service);
  std::u16string offered, typed, title;
  run.answerDialog(454, [&](WindowHandle prompt) {
    const WindowHandle edit = ui::control(prompt, 651);
    offered = ui::text(edit);
    ui::testing::typeText(edit, u"carol");
    typed = ui::text(edit);
    ui::testing::pressKey(prompt, VK_RETURN, ui::testing::kControl);
  });
  run.answerDialog(453, [&](WindowHandle profile) {
    title = ui::text(profile);
    ui::testing::pressKey(profile, VK_ESCAPE);
  });
  EXPECT_EQ(run.run([&](ProgramRun& r) {
    ASSERT_TRUE(r.waitUntilIdle());
    r.onUi([&] { ASSERT_GE(r.window().list().GetSelectedIndex(), 0); });
    r.onUi([&] { ui::testing::pressKey(r.window().window(), 'G', ui::testing::kControl); });
  }),
            18);
  EXPECT_FALSE(offered.empty());
  EXPECT_EQ(typed, u"carol");
  EXPECT_EQ(run.count(453), 1);
  EXPECT_EQ(title, u"Carol Okafor");
}

// Cancelling the sign-in of a new account from Accounts ended the whole program.
TEST_F(ProgramTest, CancellingANewAccountReturnsToTheAccountsList) {
  signedInBefore();
  ProgramRun run(service);
  run.answerDialog(AccountsDialog::kTemplateId, [](WindowHandle accounts) {
    ui::sendMessage(accounts, WM_COMMAND, AccountsDialog::kNewAccountCommand, 0);
  });
  // The sign-in dialog that follows has no answer: it is cancelled.
  run.answerDialog(AccountsDialog::kTemplateId,
                   [](WindowHandle accounts) { ui::testing::pressKey(accounts, VK_ESCAPE); });
  bool stillSignedIn = false;
  EXPECT_EQ(run.run([&](ProgramRun& r) {
    ASSERT_TRUE(r.waitUntilIdle());
    r.onUi(
        [&] { ui::sendMessage(r.window().window(), WM_COMMAND, MainWindow::kSwitchAccount, 0); });
    ASSERT_TRUE(r.waitUntilIdle());
    r.onUi([&] {
      const auto user = r.window().client().userName();
      stillSignedIn = user && *user == u"demo" && r.window().list().ItemCount() > 0;
    });
  }),
            18);
  EXPECT_EQ(run.count(AccountsDialog::kTemplateId), 2);
  EXPECT_EQ(run.count(kSignIn), 1);
  EXPECT_TRUE(stillSignedIn);
}

// The service's addresses are read as the program signs in, not for each request: an address that
// another process stores meanwhile is used from the next sign-in on, an account switch among them.
TEST_F(ProgramTest, AnAddressStoredElsewhereIsUsedFromTheNextSignIn) {
  signedInBefore();
  ProgramRun run(service);
  // Accounts: the signed-in account, selected as the list opens, is picked again.
  run.answerDialog(AccountsDialog::kTemplateId,
                   [](WindowHandle accounts) { ui::testing::pressSoftKey(accounts, 0); });
  int rowsAfterReload = 0;
  int failuresAfterReload = -1;
  EXPECT_EQ(run.run([&](ProgramRun& r) {
    ASSERT_TRUE(r.waitUntilIdle());
    r.onUi([] {
      RegistryKey key;
      ASSERT_EQ(key.create(registry::Root::CurrentUser, kSettingsKey), S_OK);
      ASSERT_EQ(key.writeString(u"ReadApiAddress", u"http://127.0.0.1:1/"), S_OK);
      // The account's own server moves with it, or the switch would go back to the old one.
      RegistryKey account;
      const std::u16string demo = std::u16string(kSettingsKey) + u"\\Accts\\demo";
      ASSERT_EQ(account.create(registry::Root::CurrentUser, demo), S_OK);
      ASSERT_EQ(account.writeString(u"Server", u"http://127.0.0.1:1/"), S_OK);
    });
    r.onUi([&] { ui::sendMessage(r.window().window(), WM_COMMAND, MainWindow::kRefresh, 0); });
    ASSERT_TRUE(r.waitUntilIdle());
    r.onUi([&] { rowsAfterReload = r.window().list().ItemCount(); });
    failuresAfterReload = r.boxCount(226);
    r.onUi(
        [&] { ui::sendMessage(r.window().window(), WM_COMMAND, MainWindow::kSwitchAccount, 0); });
    ASSERT_TRUE(r.waitUntilIdle());
  }),
            18);
  EXPECT_GT(rowsAfterReload, 0);
  EXPECT_EQ(failuresAfterReload, 0) << "the reload still went to the address of the sign-in";
  EXPECT_EQ(run.count(AccountsDialog::kTemplateId), 1);
  EXPECT_EQ(run.boxCount(226), 1) << "the switch's load went to the address stored meanwhile";
}

// Connections a service accepted since the last call, which sets the count back to 0.
int takeConnections(const ServiceProcess& service) {
  quorbit::service::test::HttpClient client;
  const int count = std::atoi(client.get(service.url("_control/connections")).body.c_str());
  quorbit::service::test::HttpRequest reset;
  reset.method = "POST";
  reset.url = service.url("_control/connections/reset");
  client.send(reset);
  return count;
}

// A second account signs in through the sign-in dialog's server field on a second service; the
// accounts list names each account's server, and switching back goes back to the first service.
TEST_F(ProgramTest, EachAccountSignsInAtItsOwnServer) {
  signedInBefore();
  ServiceProcess second({}, service.password());
  ASSERT_TRUE(second.running());
  const std::u16string firstBase = text::fromUtf8(service.url(""));
  const std::u16string secondBase = text::fromUtf8(second.url(""));
  ProgramRun run(service);
  std::vector<std::u16string> rows;
  run.answerDialog(AccountsDialog::kTemplateId, [](WindowHandle accounts) {
    ui::sendMessage(accounts, WM_COMMAND, AccountsDialog::kNewAccountCommand, 0);
  });
  run.answerSignIn([&](WindowHandle dialog) {
    const WindowHandle server = ui::control(dialog, SignInDialog::kServerEdit);
    EXPECT_EQ(ui::text(server), firstBase) << "the field offers the server in force";
    ui::setText(server, secondBase);
    ProgramRun::typeAndSignIn(u"alice", password())(dialog);
  });
  // Back to demo: its row is picked by its text.
  run.answerDialog(AccountsDialog::kTemplateId, [&](WindowHandle accounts) {
    const WindowHandle list = ui::control(accounts, kListControlId);
    for (int i = 0; i < ui::listview::itemCount(list); ++i) {
      rows.push_back(ui::listview::itemText(list, i));
    }
    constexpr std::uint32_t kPicked = ui::listview::LVIS_SELECTED | ui::listview::LVIS_FOCUSED;
    ui::listview::setItemState(list, 1, kPicked, kPicked);
    ui::testing::pressSoftKey(accounts, 0);
  });
  int firstAfterNew = -1, secondAfterNew = -1, firstAfterSwitch = -1, secondAfterSwitch = -1;
  std::u16string userAfterNew, userAfterSwitch, apiAfterNew, apiAfterSwitch;
  EXPECT_EQ(run.run([&](ProgramRun& r) {
    ASSERT_TRUE(r.waitUntilIdle());
    takeConnections(service);
    takeConnections(second);
    r.onUi([&] { ui::sendMessage(r.window().window(), WM_COMMAND, MainWindow::kSwitchAccount, 0); });
    ASSERT_TRUE(r.waitUntilIdle());
    r.onUi([&] {
      userAfterNew = r.window().client().userName().value_or(u"");
      apiAfterNew = currentEndpoints()->readApi;
    });
    firstAfterNew = takeConnections(service);
    secondAfterNew = takeConnections(second);
    r.onUi([&] { ui::sendMessage(r.window().window(), WM_COMMAND, MainWindow::kSwitchAccount, 0); });
    ASSERT_TRUE(r.waitUntilIdle());
    r.onUi([&] {
      userAfterSwitch = r.window().client().userName().value_or(u"");
      apiAfterSwitch = currentEndpoints()->readApi;
    });
    firstAfterSwitch = takeConnections(service);
    secondAfterSwitch = takeConnections(second);
  }),
            18);
  // Each sign-in's load reached its account's server (a picture of the account left behind may
  // still reach the other one).
  EXPECT_EQ(userAfterNew, u"alice");
  EXPECT_EQ(apiAfterNew, secondBase);
  EXPECT_GT(secondAfterNew, 0);
  EXPECT_EQ(userAfterSwitch, u"demo");
  EXPECT_EQ(apiAfterSwitch, firstBase);
  EXPECT_GT(firstAfterSwitch, 0);
  (void)firstAfterNew;
  (void)secondAfterSwitch;
  EXPECT_EQ(rows, (std::vector<std::u16string>{u"alice @ " + secondBase + u" (signed in)",
                                               u"demo @ " + firstBase}));
  EXPECT_EQ(run.boxCount(226), 0);
}

// The sign-in load tells a wrong address from wrong credentials: a closed port, a path where no
// service answers (404) and an unknown user each reopen the dialog with their own note.
TEST_F(ProgramTest, ASignInSaysWhetherTheAddressOrTheCredentialsWereWrong) {
  const std::u16string base = text::fromUtf8(service.url(""));
  struct Case {
    std::u16string server;
    std::u16string user;
    int note;
  };
  const Case cases[] = {
      {u"http://127.0.0.1:1/", u"demo", MainWindow::kNoServiceThere},
      {base + u"no/such/path/", u"demo", MainWindow::kNoServiceAtPath},
      {base, u"nobody", SignInDialog::kRefusedNote},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(text::toUtf8(c.server + u" " + c.user));
    ProgramRun run(service);
    std::u16string note, expected;
    run.answerSignIn([&](WindowHandle dialog) {
      ui::setText(ui::control(dialog, SignInDialog::kServerEdit), c.server);
      ProgramRun::typeAndSignIn(c.user, password())(dialog);
    });
    run.answerSignIn([&](WindowHandle dialog) {
      note = ui::text(ui::control(dialog, SignInDialog::kNoteLabel));
      // The texts are read while the program runs, with its resources loaded.
      expected = c.note == SignInDialog::kRefusedNote
                     ? std::u16string(res::string(c.note))
                     : text::formatted(res::string(c.note), {c.server});
      ui::testing::pressKey(dialog, VK_ESCAPE);
    });
    EXPECT_EQ(run.run(), 18);
    EXPECT_EQ(run.count(kSignIn), 2);
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(note, expected);
    EXPECT_EQ(run.boxCount(226), 0) << "no general failure box besides the note";
    pointAt(service);
  }
}

class SlowMentionsTest : public ProgramTest {
 protected:
  SlowMentionsTest() : ProgramTest({"--fault", "/statuses/mentions.xml=delay:1500"}) {}
};

TEST_F(SlowMentionsTest, CloseDuringALoadIsRefusedAndExitIsGreyed) {
  signedInBefore();
  ProgramRun run(service);
  bool stayedDuringLoad = false;
  bool exitChosen = true;
  EXPECT_EQ(run.run([&](ProgramRun& r) {
    ASSERT_TRUE(r.waitUntilIdle());
    r.onUi([&] {
      WindowHandle window = r.window().window();
      r.window().ShowView(MainWindow::kMentionsView);
      ui::sendMessage(window, WM_CLOSE, 0, 0);
      exitChosen = ui::testing::chooseMenuItem(window, 1, MainWindow::kExit);
      stayedDuringLoad = ui::isWindow(window) && r.window().list().busy();
    });
    ASSERT_TRUE(r.waitUntilIdle());
  }),
            18);
  EXPECT_TRUE(stayedDuringLoad);
  EXPECT_FALSE(exitChosen);
}

// Ctrl+Q during a load was dropped: the close was refused and never came.
TEST_F(SlowMentionsTest, AQuitDuringALoadHappensWhenTheLoadEnds) {
  signedInBefore();
  ProgramRun run(service);
  WindowHandle window = nullptr;
  bool stayedDuringLoad = false;
  bool closedAfterLoad = false;
  EXPECT_EQ(run.run([&](ProgramRun& r) {
    ASSERT_TRUE(r.waitUntilIdle());
    r.onUi([&] {
      window = r.window().window();
      r.window().ShowView(MainWindow::kMentionsView);
      ui::testing::pressKey(window, 'Q', ui::testing::kControl);
      ui::testing::processEvents();
      stayedDuringLoad = ui::isWindow(window) && r.window().list().busy();
    });
    for (auto end = std::chrono::steady_clock::now() + 10s;
         !closedAfterLoad && std::chrono::steady_clock::now() < end;) {
      std::this_thread::sleep_for(20ms);
      // Work for a program that has ended is skipped: it ended by itself, before the script did.
      bool ran = false;
      r.onUi([&] {
        ran = true;
        closedAfterLoad = !ui::isWindow(window);
      });
      closedAfterLoad = closedAfterLoad || !ran;
    }
  }),
            18);
  EXPECT_TRUE(stayedDuringLoad);
  EXPECT_TRUE(closedAfterLoad);
}

std::string readWhole(const std::string& path);

// A settings file that SQLite cannot read ("unsupported file format") left the store failed: the
// program answered "--service needs an http or https address", or asked for the sign-in on every
// start and kept nothing. The file is set aside, the program starts afresh and says so, once.
TEST_F(ProgramTest, AnUnreadableSettingsFileIsSetAsideAndTheUserIsToldOnce) {
  signedInBefore();
  const std::string file = folders.root() + "/config/Quorbit/registry.db";
  registry::useDefaultStore();  // closes the store, as the end of a run does
  {
    std::fstream damaged(file, std::ios::in | std::ios::out | std::ios::binary);
    ASSERT_TRUE(damaged.is_open());
    damaged.seekp(44);  // the schema format number: 5 is one no SQLite reads
    damaged.write("\0\0\0\x05", 4);
  }
  const std::string before = readWhole(file);
  // The next start, as a person makes it: the service's address on the command line, then the
  // remembered sign-in.
  pointAt(service);
  signedInBefore();
  const std::string kept = registry::userStore()->setAsidePath();
  ASSERT_FALSE(kept.empty());
  EXPECT_TRUE(readWhole(kept) == before) << "the old file is kept as it was";
  {
    ProgramRun run(service);
    int rows = 0;
    std::u16string notice;
    EXPECT_EQ(run.run([&](ProgramRun& r) {
      ASSERT_TRUE(r.waitUntilIdle());
      r.onUi([&] {
        rows = r.window().list().ItemCount();
        // The bundle's strings are there while the program runs.
        notice = text::formatted(res::string(1095), {text::fromUtf8(kept).c_str()});
      });
    }),
              18);
    EXPECT_EQ(run.count(kSignIn), 0) << "what was given at this start is kept";
    EXPECT_EQ(rows, 20);
    ASSERT_FALSE(notice.empty());
    int told = 0;
    std::string shown;
    for (const SeenModal& seen : run.seen) {
      told += seen.text == notice;
      shown += text::toUtf8(seen.text) + "\n";
    }
    EXPECT_EQ(told, 1) << "expected: " << text::toUtf8(notice) << "\nshown:\n" << shown;
  }
  // A later start opens the new file and says nothing of it.
  registry::useDefaultStore();
  ProgramRun again(service);
  EXPECT_EQ(again.run([&](ProgramRun& r) { ASSERT_TRUE(r.waitUntilIdle()); }), 18);
  EXPECT_EQ(again.count(kSignIn), 0);
  for (const SeenModal& seen : again.seen) {
    EXPECT_TRUE(seen.text.find(u"settings") == std::u16string::npos) << text::toUtf8(seen.text);
  }
}

std::string readWhole(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// After --sign-in-from-env the password stayed readable in the program's /proc environment
// (unsetenv leaves the bytes), and the detached wake-up waiter inherited it.
TEST_F(ProgramTest, TheSignInPasswordLeavesTheEnvironmentOfEveryProcess) {
  std::vector<std::string> variables{"QUORBIT_PASSWORD=" + service.password(),
                                     "QT_QPA_PLATFORM=offscreen"};
  for (char** entry = environ; *entry; ++entry) variables.emplace_back(*entry);
  std::vector<char*> env;
  for (std::string& variable : variables) env.push_back(variable.data());
  env.push_back(nullptr);
  std::string path = QUORBIT_BIN_DIR "/Quorbit";
  std::string option = "--sign-in-from-env";
  std::string user = "demo";
  char* argv[] = {path.data(), option.data(), user.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t program = 0;
  ASSERT_EQ(posix_spawn(&program, path.c_str(), &actions, nullptr, argv, env.data()), 0);
  posix_spawn_file_actions_destroy(&actions);

  // The first accepted load arms the wake-up: by then the program has long read the variable.
  const std::string pidFile = folders.root() + "/run/Quorbit/wake.pid";
  pid_t waiter = -1;
  for (auto end = std::chrono::steady_clock::now() + 20s;
       waiter <= 0 && std::chrono::steady_clock::now() < end;) {
    std::this_thread::sleep_for(50ms);
    std::istringstream(readWhole(pidFile)) >> waiter;
  }
  const std::string secret = service.password();
  // Compared without printing: a password never shows in the output.
  const std::string programEnvironment = readWhole("/proc/" + std::to_string(program) + "/environ");
  EXPECT_FALSE(programEnvironment.empty());
  EXPECT_TRUE(programEnvironment.find(secret) == std::string::npos);
  if (waiter > 0) {
    // A later load may replace the waiter (the old one ends): read the one the file names now.
    std::string waiterEnvironment;
    for (int attempt = 0; attempt < 40 && waiterEnvironment.empty(); ++attempt) {
      if (attempt > 0) std::this_thread::sleep_for(50ms);
      pid_t named = -1;
      std::istringstream(readWhole(pidFile)) >> named;
      if (named > 0) waiter = named;
      waiterEnvironment = readWhole("/proc/" + std::to_string(waiter) + "/environ");
    }
    EXPECT_FALSE(waiterEnvironment.empty());
    EXPECT_TRUE(waiterEnvironment.find(secret) == std::string::npos);
  }
  kill(program, SIGKILL);
  waitpid(program, nullptr, 0);
  // The waiter leads a process group of its own: its sleep goes with it.
  if (waiter > 0) kill(-waiter, SIGKILL);
  if (waiter <= 0) GTEST_SKIP() << "no detached waiter here (the service manager's timer is used)";
}

// The program held the password in memory that a crash wrote into a core dump and that any other
// process of the user could read (/proc/PID/mem and environ, a debugger). It marks itself not
// dumpable as it starts. Seen from outside: another process of the same user cannot open its
// /proc files, and they belong to the administrator instead of the user. A test that runs as the
// administrator starts the program as "nobody" to see that.
TEST_F(ProgramTest, TheProgramsMemoryIsOutOfReachOfTheUsersOtherProcesses) {
  const bool asAdministrator = ::getuid() == 0;
  const uid_t user = asAdministrator ? 65534 : ::getuid();
  char pattern[] = "/tmp/quorbit-private-XXXXXX";
  const std::string home = ::mkdtemp(pattern);
  std::vector<std::string> variables{"HOME=" + home,
                                     "XDG_CONFIG_HOME=" + home + "/config",
                                     "XDG_CACHE_HOME=" + home + "/cache",
                                     "XDG_RUNTIME_DIR=" + home + "/run",
                                     "QT_QPA_PLATFORM=offscreen",
                                     "QUORBIT_PASSWORD=not-the-password",
                                     "PATH=/usr/bin:/bin"};
  for (const char* folder : {"", "/config", "/cache", "/run"}) {
    const std::string path = home + folder;
    ::mkdir(path.c_str(), 0700);
    if (asAdministrator) {
      ASSERT_EQ(::chown(path.c_str(), user, user), 0);
    }
  }
  std::vector<char*> env;
  for (std::string& variable : variables) env.push_back(variable.data());
  env.push_back(nullptr);
  std::string path = QUORBIT_BIN_DIR "/Quorbit";
  std::string serviceOption = "--service";
  std::string address = service.url("");
  std::string signInOption = "--sign-in-from-env";
  std::string name = "demo";
  char* argv[] = {path.data(),         serviceOption.data(), address.data(),
                  signInOption.data(), name.data(),          nullptr};
  const int devNull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  ASSERT_GE(devNull, 0);
  const pid_t program = ::fork();
  ASSERT_GE(program, 0);
  if (program == 0) {
    // Only calls that are safe between fork and exec.
    ::dup2(devNull, STDOUT_FILENO);
    ::dup2(devNull, STDERR_FILENO);
    if (asAdministrator &&
        (::setgroups(0, nullptr) != 0 || ::setgid(user) != 0 || ::setuid(user) != 0)) {
      ::_exit(126);
    }
    ::execve(path.c_str(), argv, env.data());
    ::_exit(127);
  }
  ::close(devNull);
  // Until the program is past its start, or has ended.
  const std::string environment = "/proc/" + std::to_string(program) + "/environ";
  bool reachable = true;
  bool running = true;
  for (auto end = std::chrono::steady_clock::now() + 10s;
       reachable && running && std::chrono::steady_clock::now() < end;) {
    std::this_thread::sleep_for(20ms);
    running = ::waitpid(program, nullptr, WNOHANG) == 0;
    if (asAdministrator) {
      struct stat st {};
      reachable = ::stat(environment.c_str(), &st) == 0 && st.st_uid == user;
    } else {
      const int fd = ::open(environment.c_str(), O_RDONLY | O_CLOEXEC);
      reachable = fd >= 0;
      if (fd >= 0) ::close(fd);
    }
  }
  EXPECT_TRUE(running) << "the program ended before it could be looked at";
  EXPECT_FALSE(reachable) << "its memory stayed open to the user's other processes";
  ::kill(program, SIGKILL);
  ::waitpid(program, nullptr, 0);
  std::filesystem::remove_all(home);
}

// The signals that end a session (a logout's SIGTERM, Ctrl+C, the terminal closing) ended the
// program on the spot: its timed start stayed armed and started it again later.
TEST_F(ProgramTest, EndSignalsCloseTheProgramAsANormalCloseDoes) {
  signedInBefore();
  std::vector<std::string> variables{"QT_QPA_PLATFORM=offscreen"};
  for (char** entry = environ; *entry; ++entry) variables.emplace_back(*entry);
  std::vector<char*> env;
  for (std::string& variable : variables) env.push_back(variable.data());
  env.push_back(nullptr);
  std::string path = QUORBIT_BIN_DIR "/Quorbit";
  char* argv[] = {path.data(), nullptr};
  const std::string pidFile = folders.root() + "/run/Quorbit/wake.pid";
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal));
    pid_t program = 0;
    ASSERT_EQ(posix_spawn(&program, path.c_str(), nullptr, nullptr, argv, env.data()), 0);
    // The first load arms the wake-up; the waiter is then the one process named in the file.
    pid_t waiter = -1;
    for (auto end = std::chrono::steady_clock::now() + 20s;
         waiter <= 0 && std::chrono::steady_clock::now() < end;) {
      std::this_thread::sleep_for(50ms);
      std::istringstream(readWhole(pidFile)) >> waiter;
    }
    if (waiter <= 0) {
      kill(program, SIGKILL);
      waitpid(program, nullptr, 0);
      GTEST_SKIP() << "no detached waiter here (the service manager's timer is used)";
    }
    kill(program, signal);
    int status = 0;
    waitpid(program, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 18) << status;
    const bool waiterGone = readWhole("/proc/" + std::to_string(waiter) + "/cmdline").empty();
    EXPECT_TRUE(waiterGone);
    if (!waiterGone) kill(-waiter, SIGKILL);
  }
}

// A session's end during a load that the server never answers: the exit was greyed while the list
// was busy and the close waited for the load, so the program outlived the logout by minutes. The
// load is given up instead and the program ends as a normal close does.
class ProgramLoadingTest : public ProgramTest {
 protected:
  ProgramLoadingTest()
      : ProgramTest({"--fault", "/statuses/friends_timeline.xml=delay:600000"}) {}
};

TEST_F(ProgramLoadingTest, AnEndSignalDuringALoadEndsTheProgramAtOnce) {
  signedInBefore();
  std::vector<std::string> variables{"QT_QPA_PLATFORM=offscreen"};
  for (char** entry = environ; *entry; ++entry) variables.emplace_back(*entry);
  std::vector<char*> env;
  for (std::string& variable : variables) env.push_back(variable.data());
  env.push_back(nullptr);
  std::string path = QUORBIT_BIN_DIR "/Quorbit";
  char* argv[] = {path.data(), nullptr};
  pid_t program = 0;
  ASSERT_EQ(posix_spawn(&program, path.c_str(), nullptr, nullptr, argv, env.data()), 0);
  std::this_thread::sleep_for(2s);  // signed in, the friends timeline's request out
  kill(program, SIGTERM);
  int status = 0;
  pid_t ended = 0;
  for (auto end = std::chrono::steady_clock::now() + 10s;
       (ended = waitpid(program, &status, WNOHANG)) == 0 &&
       std::chrono::steady_clock::now() < end;) {
    std::this_thread::sleep_for(20ms);
  }
  if (ended == 0) {
    kill(program, SIGKILL);
    waitpid(program, &status, 0);
    FAIL() << "the program did not end after SIGTERM";
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 18) << status;
}

// A logout's SIGTERM ends the program as a close does, so the window's place and size are kept
// for the next start as they are after a close.
TEST_F(ProgramTest, TheWindowsPlaceIsKeptWhenASignalEndsTheProgram) {
  signedInBefore();
  std::vector<std::string> variables{"QT_QPA_PLATFORM=offscreen", "QUORBIT_SCREEN=desktop"};
  for (char** entry = environ; *entry; ++entry) variables.emplace_back(*entry);
  std::vector<char*> env;
  for (std::string& variable : variables) env.push_back(variable.data());
  env.push_back(nullptr);
  std::string path = QUORBIT_BIN_DIR "/Quorbit";
  char* argv[] = {path.data(), nullptr};
  pid_t program = 0;
  ASSERT_EQ(posix_spawn(&program, path.c_str(), nullptr, nullptr, argv, env.data()), 0);
  // The first load's cache file says the window is up and signed in.
  const std::string loaded = folders.root() + "/cache/Quorbit/Tweets.xml";
  for (auto end = std::chrono::steady_clock::now() + 20s;
       !std::filesystem::exists(loaded) && std::chrono::steady_clock::now() < end;) {
    std::this_thread::sleep_for(50ms);
  }
  const bool up = std::filesystem::exists(loaded);
  kill(program, up ? SIGTERM : SIGKILL);
  int status = 0;
  waitpid(program, &status, 0);
  ASSERT_TRUE(up) << "the program did not load its first timeline";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 18) << status;

  registry::useDefaultStore();  // reads the file as the program left it
  registry::Key windows;
  ASSERT_EQ(windows.open(registry::Root::CurrentUser, std::u16string(kSettingsKey) + u"\\Window"),
            S_OK);
  std::u16string screen;
  ASSERT_EQ(windows.readString(u"LastScreen", screen, 256), S_OK);
  registry::Key record;
  ASSERT_EQ(record.open(windows, screen), S_OK);
  std::uint32_t width = 0, height = 0;
  EXPECT_EQ(record.readDword(u"Width", width), S_OK);
  EXPECT_EQ(record.readDword(u"Height", height), S_OK);
  EXPECT_GT(width, 0u);
  EXPECT_GT(height, 0u);
}

// A signal that came while the tour was running ended the loop under the tour, whose next step then
// waited for ever for the user-interface thread: the program never ended. The tour is the tour
// program's (Exe/tour).
TEST_F(ProgramTest, AnEndSignalDuringTheTourEndsTheProgram) {
  signedInBefore();
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const std::string pictures = folders.root() + "/tour";
  std::string path = QUORBIT_BIN_DIR "/quorbit-tour";
  std::string flag = "--tour";
  std::string folder = pictures;
  char* argv[] = {path.data(), flag.data(), folder.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t program = 0;
  ASSERT_EQ(posix_spawn(&program, path.c_str(), &actions, nullptr, argv, environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  // The first picture is written once the friends timeline is shown; the tour goes on after it.
  const std::string first = pictures + "/1-friends.png";
  for (auto end = std::chrono::steady_clock::now() + 30s;
       !std::ifstream(first) && std::chrono::steady_clock::now() < end;) {
    std::this_thread::sleep_for(20ms);
  }
  kill(program, SIGTERM);
  int status = 0;
  pid_t ended = 0;
  for (auto end = std::chrono::steady_clock::now() + 30s;
       (ended = waitpid(program, &status, WNOHANG)) == 0 &&
       std::chrono::steady_clock::now() < end;) {
    std::this_thread::sleep_for(20ms);
  }
  if (ended == 0) {
    kill(program, SIGKILL);
    waitpid(program, &status, 0);
    FAIL() << "the program did not end after SIGTERM";
  }
  // An unfinished tour is a failed one.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
}

// A server whose users post no photos (here: photo links of another site than the one the program
// knows) has no status view to picture: the tour says so on stderr, leaves that picture out and
// does not fail for it.
TEST_F(ProgramTest, TheTourLeavesOutTheStatusViewWhereNoStatusHasAPhoto) {
  signedInBefore();
  ASSERT_EQ(setEndpoint(u"photo-web", u"http://127.0.0.1:1/elsewhere"), S_OK);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const std::string pictures = folders.root() + "/tour";
  const std::string errors = folders.root() + "/tour-errors.txt";
  std::string path = QUORBIT_BIN_DIR "/quorbit-tour";
  std::string flag = "--tour";
  std::string folder = pictures;
  char* argv[] = {path.data(), flag.data(), folder.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errors.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t program = 0;
  ASSERT_EQ(posix_spawn(&program, path.c_str(), &actions, nullptr, argv, environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  int status = 0;
  waitpid(program, &status, 0);
  std::stringstream said;
  said << std::ifstream(errors).rdbuf();
  // The program's own end (18, as every run here ends); a failed tour ends with 1.
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 18) << status << "\n" << said.str();
  EXPECT_NE(said.str().find("tour: no status with a link and a photo, so no status view picture\n"),
            std::string::npos)
      << said.str();
  EXPECT_TRUE(std::ifstream(pictures + "/1-friends.png"));
  EXPECT_TRUE(std::ifstream(pictures + "/23-direct-message.png")) << "the tour went on";
  EXPECT_FALSE(std::ifstream(pictures + "/1b-status-view.png"));
}

// A close that came while the options were open (a logout's SIGTERM asks for one) destroyed the
// window inside the dialog's loop; the dialog then returned and armed the timed start again, for a
// program that had ended.
TEST_F(ProgramTest, AnEndWhileTheOptionsAreOpenLeavesNoTimedStart) {
  signedInBefore();
  ProgramRun run(service);
  bool endedUnderTheDialog = false;
  run.answerDialog(OptionsListDialog::kTemplateId, [&](WindowHandle dialog) {
    WindowHandle main = run.window().window();
    ui::sendMessage(main, WM_COMMAND, MainWindow::kExit, 0);
    ui::testing::processEvents();
    endedUnderTheDialog = !ui::isWindow(main);
    if (ui::isWindow(dialog)) ui::endDialog(dialog, IDCANCEL);
  });
  EXPECT_EQ(run.run([&](ProgramRun& r) {
    ASSERT_TRUE(r.waitUntilIdle());
    ASSERT_TRUE(r.scheduler.armed);  // the first load armed it
    r.onUi([&] { ui::sendMessage(r.window().window(), WM_COMMAND, MainWindow::kOptions, 0); });
  }),
            18);
  EXPECT_TRUE(endedUnderTheDialog);
  EXPECT_FALSE(run.scheduler.armed);
}

TEST_F(ProgramTest, ASecondStartHandsOverToTheFirstAndEnds) {
  signedInBefore();
  struct Case {
    const char* name;
    std::vector<std::string> args;
    bool checks;  // the first instance runs a background check
  };
  const Case cases[] = {
      {"by the user", {}, false},
      {"by the timed wake-up", {"AppRunAtTime"}, true},
      {"other letter case is a start by the user", {"apprunattime"}, false},
  };
  ProgramRun run(service);
  EXPECT_EQ(run.run([&](ProgramRun& r) {
    ASSERT_TRUE(r.waitUntilIdle());
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      const int armsBefore = r.scheduler.arms.load();
      EXPECT_EQ(runSecondProgram(c.args), 0);
      // A check clears and re-arms the timed refresh when it ends.
      const auto deadline = std::chrono::steady_clock::now() + 5s;
      while (c.checks && r.scheduler.arms.load() == armsBefore &&
             std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(20ms);
      }
      if (!c.checks) std::this_thread::sleep_for(300ms);
      ASSERT_TRUE(r.waitUntilIdle());
      EXPECT_EQ(r.scheduler.arms.load() > armsBefore, c.checks);
    }
  }),
            18);
}

// The first sign-in's hint box waits for the user on a phone; the timed checks go on meanwhile.
TEST_F(ProgramTest, ATimedCheckRunsWhileTheFirstSignInsHintBoxWaits) {
  const ScreenFormScope phone("phone");
  ProgramRun run(service);
  run.answerSignIn(ProgramRun::typeAndSignIn(u"demo", password()));
  run.holdBox(300);
  quorbit::service::test::HttpClient http;
  std::int32_t unread = 0;
  bool checked = false;
  int secondHintMeanwhile = -1;
  EXPECT_EQ(run.run([&](ProgramRun& r) {
    const auto until = std::chrono::steady_clock::now() + 20s;
    while (r.boxOpened.load() == 0 && std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(20ms);
    }
    ASSERT_EQ(r.boxOpened.load(), 1);
    ASSERT_EQ(http.postAs(service, "statuses/update.xml?status=while%20the%20box%20waits", "erin")
                  .status,
              200);
    // The wake-up comes when the timed refresh is due: the last fetch is minutes old by then.
    ASSERT_TRUE(moveClockOn(5));
    EXPECT_EQ(runSecondProgram({"AppRunAtTime"}), 0);
    // The check fetched the friends timeline (erin's status counts as unread), and the load that
    // raised the hint has ended rather than waiting for the answer.
    while (!checked && std::chrono::steady_clock::now() < until) {
      r.onUi([&] {
        unread = r.window().list().unreadCount(TimelineKind::Tweets);
        checked = unread > 0 && !r.window().list().refreshRunning();
      });
      std::this_thread::sleep_for(20ms);
    }
    r.onUi([&] {
      secondHintMeanwhile = r.boxCount(301);
      ui::testing::dismissMessageBox();
    });
    // The second hint follows once the first is answered.
    for (int shown = 0; shown == 0 && std::chrono::steady_clock::now() < until;) {
      r.onUi([&] { shown = r.boxCount(301); });
      std::this_thread::sleep_for(20ms);
    }
  }),
            18);
  wallclock::setTestNow(std::nullopt);
  EXPECT_TRUE(checked);
  EXPECT_EQ(secondHintMeanwhile, 0);
  EXPECT_EQ(unread, 1);
  EXPECT_EQ(run.boxCount(300), 1);
  EXPECT_EQ(run.boxCount(301), 1);
}

TEST_F(ProgramTest, WhileRoamingTheStartSaysSoAndAWakeUpChecksNothing) {
  signedInBefore();
  ASSERT_EQ(registry::state::setPhoneStatus(registry::state::kPhoneRoaming), S_OK);
  ProgramRun run(service);
  int armsBefore = 0;
  EXPECT_EQ(run.run([&](ProgramRun& r) {
    ASSERT_TRUE(r.waitUntilIdle());
    armsBefore = r.scheduler.arms.load();
    EXPECT_EQ(runSecondProgram({"AppRunAtTime"}), 0);
    std::this_thread::sleep_for(300ms);
    ASSERT_TRUE(r.waitUntilIdle());
    EXPECT_EQ(r.scheduler.arms.load(), armsBefore);
  }),
            18);
  EXPECT_EQ(run.boxCount(228), 1);
}

}  // namespace

// Writing as a person does it: Ctrl+N posts a new status, Left on a row replies to it, Right
// retweets it, and Left in the received messages writes to the sender; each reaches the service.
TEST_F(ProgramTest, WritingFromTheTimelinesReachesTheService) {
  const ScreenFormScope phone("phone");  // the phone's boxes after each action
  signedInBefore();
  ProgramRun run(service);
  auto typeAndSend = [](std::u16string typed) {
    return [typed](WindowHandle dialog) {
      ui::testing::processEvents();  // the caret goes to the end of an initial text
      ui::testing::typeText(ui::control(dialog, 650), typed);
      ui::testing::pressKey(dialog, VK_RETURN, ui::testing::kControl);
    };
  };
  std::u16string replyText;
  std::u16string retweetText;
  run.answerDialog(450, typeAndSend(u"caf\u00e9 42"));
  run.answerDialog(450, [&](WindowHandle dialog) {
    replyText = ui::text(ui::control(dialog, 650));
    typeAndSend(u"agreed")(dialog);
  });
  run.answerDialog(450, [&](WindowHandle dialog) {
    retweetText = ui::text(ui::control(dialog, 650));
    typeAndSend(u"")(dialog);
  });
  run.answerDialog(461, typeAndSend(u"see you at 8"));
  // The first retweet asks for the style; OK keeps the default, the quoted "RT" status.
  run.answerDialog(465, [](WindowHandle page) {
    ui::testing::pressKey(page, VK_RETURN, ui::testing::kControl);
  });
  std::vector<std::u16string> prepared;
  for (int i = 0; i < 3; ++i) {
    run.answerDialog(450, [&](WindowHandle dialog) {
      prepared.push_back(ui::text(ui::control(dialog, 650)));
      ui::testing::pressKey(dialog, VK_ESCAPE);
    });
  }
  std::shared_ptr<StatusItem> replied;
  std::shared_ptr<StatusItem> retweeted;
  std::u16string sender;
  std::u16string topAfterPost;
  EXPECT_EQ(run.run([&](ProgramRun& r) {
    ASSERT_TRUE(r.waitUntilIdle());
    const WindowHandle main = r.window().window();
    const auto pressOnRow = [&](int row, int key) {
      r.onUi([&] {
        r.window().list().SelectItem(row);
        ui::testing::pressKey(ui::control(main, kListControlId), key);
      });
      ASSERT_TRUE(r.waitUntilIdle());
    };
    r.onUi([&] { ui::testing::pressKey(main, 'N', ui::testing::kControl); });
    ASSERT_TRUE(r.waitUntilIdle());
    r.onUi([&] { topAfterPost = r.window().list().RowEntry(0)->text(); });

    r.onUi([&] { replied = r.window().list().RowEntry(1); });
    pressOnRow(1, VK_LEFT);
    r.onUi([&] {
      for (int row = 0; row < r.window().list().ItemCount(); ++row) {
        if (r.window().list().RowEntry(row)->screenName() == u"demo") continue;
        retweeted = r.window().list().RowEntry(row);
        r.window().list().SelectItem(row);
        ui::testing::pressKey(ui::control(main, kListControlId), VK_RIGHT);
        break;
      }
    });
    ASSERT_TRUE(r.waitUntilIdle());

    r.onUi([&] { ui::testing::chooseMenuItem(main, 1, MainWindow::kMessagesView); });
    ASSERT_TRUE(r.waitUntilIdle());
    r.onUi([&] { sender = r.window().list().RowEntry(0)->screenName(); });
    pressOnRow(0, VK_LEFT);

    // Tell a friend (which names a phone on a phone-sized screen, a computer on a desktop) and
    // Send feedback open with their prepared texts.
    r.onUi([&] {
      for (const char* form : {"phone", "desktop"}) {
        const ScreenFormScope screen(form);
        ui::sendMessage(main, WM_COMMAND, static_cast<WParam>(MainWindow::kTellAFriend), 0);
      }
      ui::sendMessage(main, WM_COMMAND, static_cast<WParam>(MainWindow::kFeedback), 0);
    });
  }),
            18);
  EXPECT_EQ(run.count(450), 6);
  res::load(QUORBIT_BIN_DIR "/QuorbitRes.rcc");
  EXPECT_EQ(prepared, (std::vector<std::u16string>{res::string(151), res::string(1232),
                                                   u"@quorbit "}));
  res::unload();
  EXPECT_EQ(run.count(461), 1);
  EXPECT_EQ(run.boxCount(302), 1);  // the direct-message hint

  quorbit::service::test::HttpClient client;
  const std::string mine =
      client.getAs(service, "statuses/user_timeline.xml?count=5").body;  // newest first
  EXPECT_EQ(topAfterPost, u"caf\u00e9 42");
  EXPECT_NE(mine.find("<text>caf\xc3\xa9 42</text>"), std::string::npos);
  ASSERT_TRUE(replied && retweeted);
  EXPECT_EQ(replyText, u"@" + replied->screenName() + u" ");
  EXPECT_NE(mine.find("<text>" + text::toUtf8(replyText) + "agreed</text>"), std::string::npos);
  EXPECT_NE(mine.find("<in_reply_to_status_id>" + text::toUtf8(replied->id()) +
                      "</in_reply_to_status_id>"),
            std::string::npos);
  EXPECT_EQ(retweetText.rfind(u"RT @" + retweeted->screenName() + u": ", 0), 0u);
  EXPECT_NE(mine.find("<text>RT @" + text::toUtf8(retweeted->screenName()) + ": "),
            std::string::npos);
  const std::string sent = client.getAs(service, "direct_messages/sent.xml?count=1").body;
  EXPECT_NE(sent.find("<text>see you at 8</text>"), std::string::npos);
  EXPECT_NE(sent.find("<screen_name>" + text::toUtf8(sender) + "</screen_name>"),
            std::string::npos);
}
