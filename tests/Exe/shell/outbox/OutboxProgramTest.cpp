// SPDX-License-Identifier: GPL-3.0-or-later
// Nothing written is lost: a draft outlives a kill of the program, and a post that met a server
// that could not be reached waits in the outbox and reaches the server once, by itself.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>

#include "Exe/shell/MainWindow.h"
#include "Exe/shell/OutboxDialog.h"
#include "Platform/base/Text.h"
#include "Platform/registry/UserStore.h"
#include "Platform/ui/Controls.h"
#include "Platform/ui/TestDriver.h"
#include "Platform/ui/Window.h"
#include "tests/Exe/shell/program/ProgramRun.h"

namespace {

using quorbit::service::test::HttpClient;
using quorbit::service::test::HttpRequest;
using quorbit::service::test::ServiceProcess;
using namespace std::chrono_literals;

constexpr int kCompose = 450;

class OutboxProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(service.running());
    pointAt(service);
    rememberSignIn(u"demo", text::fromUtf8(service.password()));
  }

  void fault(const std::string& path, const std::string& kind) {
    HttpClient client;
    HttpRequest request;
    request.method = "POST";
    request.url = service.url("_control/fault?path=" + path + "&kind=" + kind);
    ASSERT_EQ(client.send(request).status, 200);
  }

  // How often the demo user's newest statuses hold text.
  int postedCount(const std::string& text) {
    HttpClient client;
    const std::string mine = client.getAs(service, "statuses/user_timeline.xml?count=50").body;
    int count = 0;
    const std::string element = "<text>" + text + "</text>";
    for (std::size_t at = mine.find(element); at != std::string::npos;
         at = mine.find(element, at + 1)) {
      ++count;
    }
    return count;
  }

  static auto typeAndPost(std::u16string typed) {
    return [typed](WindowHandle dialog) {
      ui::testing::processEvents();
      ui::testing::typeText(ui::control(dialog, 650), typed);
      ui::testing::pressKey(dialog, VK_RETURN, ui::testing::kControl);
    };
  }

  std::string configFolder() const {
    return std::filesystem::path(registry::userStorePath()).parent_path().string();
  }

  TemporaryUserFolders folders;
  ServiceProcess service;
};

// The draft is written by the running program, which is then killed with no chance to save
// anything; the next start offers it and posts it whole.
TEST_F(OutboxProgramTest, TypedTextSurvivesAKillAndIsPostedIntactAfterTheRestart) {
  const std::u16string typed = u"half-written caf\u00e9 note";
  const std::string draft = configFolder() + "/draft-status.draft";
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t program = fork();
  ASSERT_GE(program, 0);
  if (program == 0) {
    close(ready[0]);
    ProgramRun run(service);
    run.answerDialog(kCompose, [&](WindowHandle dialog) {
      ui::testing::processEvents();
      ui::testing::typeText(ui::control(dialog, 650), typed);
    });
    run.run([&](ProgramRun& r) {
      r.waitUntilIdle();
      r.onUi([&] { ui::testing::pressKey(r.window().window(), 'N', ui::testing::kControl); });
    });
    _exit(1);  // not reached while the dialog is open
  }
  close(ready[1]);
  // The draft file's arrival is the sign that the program has written it.
  for (auto end = std::chrono::steady_clock::now() + 30s;
       !std::filesystem::exists(draft) && std::chrono::steady_clock::now() < end;) {
    std::this_thread::sleep_for(20ms);
  }
  const bool written = std::filesystem::exists(draft);
  kill(program, SIGKILL);
  int status = 0;
  waitpid(program, &status, 0);
  close(ready[0]);
  ASSERT_TRUE(written);
  EXPECT_TRUE(WIFSIGNALED(status));

  ProgramRun run(service);
  std::u16string offered;
  run.answerDialog(kCompose, [&](WindowHandle dialog) {
    ui::testing::processEvents();
    offered = ui::text(ui::control(dialog, 650));
    ui::testing::pressKey(dialog, VK_RETURN, ui::testing::kControl);
  });
  EXPECT_EQ(run.run([&](ProgramRun& r) {
    ASSERT_TRUE(r.waitUntilIdle());
    r.onUi([&] { ui::testing::pressKey(r.window().window(), 'N', ui::testing::kControl); });
    ASSERT_TRUE(r.waitUntilIdle());
  }),
            18);
  EXPECT_EQ(offered, typed);
  EXPECT_EQ(postedCount(text::toUtf8(typed)), 1);
  EXPECT_FALSE(std::filesystem::exists(draft));
}

// A 503 to the update, and the same after the server made the post: either way the post waits,
// the window says so and a retry is due within seconds. While a plain 503 holds, the retry finds
// no server and the next one is due later, within the back-off's cap; once the fault is gone the
// due retry brings the post to the server. The post the server made is found by the first retry
// and not sent again. Either way it is there exactly once.
TEST_F(OutboxProgramTest, APostThatMetNoServerReachesItOnceWhenTheFaultClears) {
  for (const std::string kind : {"status:503", "done:503"}) {
    SCOPED_TRACE(kind);
    const std::string text = "waiting for " + kind;
    fault("statuses/update.xml", kind);
    ProgramRun run(service);
    run.answerDialog(kCompose, typeAndPost(text::fromUtf8(text)));
    std::u16string line;
    // Where the line and the list sit while a post waits, and the list once none does.
    bool lineShown = false;
    Rect lineRect, listRect, client, listAfter, clientAfter;
    unsigned firstDelay = 0;
    unsigned laterDelay = 0;
    bool lineGone = false;
    EXPECT_EQ(run.run([&](ProgramRun& r) {
      ASSERT_TRUE(r.waitUntilIdle());
      const WindowHandle main = r.window().window();
      r.onUi([&] { ui::testing::pressKey(main, 'N', ui::testing::kControl); });
      ASSERT_TRUE(r.waitUntilIdle());
      r.onUi([&] {
        const WindowHandle outboxLine = ui::control(main, MainWindow::kOutboxLine);
        line = ui::text(outboxLine);
        lineShown = ui::isVisible(outboxLine);
        lineRect = ui::rectInParent(outboxLine);
        listRect = ui::rectInParent(ui::control(main, kListControlId));
        client = ui::clientRect(main);
        firstDelay = r.window().outbox().scheduledDelay();
        // The due retry while the fault holds: still waiting, with a longer wait before the next.
        r.window().outbox().OnTimer(OutboxRetry::kTimerId);
      });
      for (auto end = std::chrono::steady_clock::now() + 20s;
           std::chrono::steady_clock::now() < end;) {
        bool done = false;
        r.onUi([&] { done = !r.window().outbox().roundRunning(); });
        if (done) break;
        std::this_thread::sleep_for(10ms);
      }
      r.onUi([&] { laterDelay = r.window().outbox().scheduledDelay(); });
      fault("statuses/update.xml", "none");
      r.onUi([&] { r.window().outbox().OnTimer(OutboxRetry::kTimerId); });
      for (auto end = std::chrono::steady_clock::now() + 20s;
           !lineGone && std::chrono::steady_clock::now() < end;) {
        std::this_thread::sleep_for(10ms);
        r.onUi([&] {
          lineGone = !r.window().outbox().roundRunning() && r.window().outbox().Waiting().empty();
        });
      }
      r.onUi([&] {
        lineGone = lineGone && !ui::isVisible(ui::control(main, MainWindow::kOutboxLine));
        listAfter = ui::rectInParent(ui::control(main, kListControlId));
        clientAfter = ui::clientRect(main);
      });
    }),
              18);
    EXPECT_EQ(line, u"1 post waiting to be sent");
    // The line is shown inside the window, below the list's last row rather than over it.
    EXPECT_TRUE(lineShown);
    EXPECT_GT(lineRect.height(), 0);
    EXPECT_GE(lineRect.top, listRect.bottom);
    EXPECT_LE(lineRect.bottom, client.bottom);
    EXPECT_GE(lineRect.left, 0);
    EXPECT_LE(lineRect.right, client.right);
    // Once nothing waits the list has the whole window again.
    EXPECT_EQ(listAfter.bottom, clientAfter.bottom);
    EXPECT_GT(firstDelay, 0u);
    EXPECT_LE(firstDelay, OutboxRetry::kFirstDelayMilliseconds);
    if (kind == "status:503") {
      EXPECT_GT(laterDelay, firstDelay);
      EXPECT_LE(laterDelay, OutboxRetry::kMaxDelayMilliseconds);
    } else {
      EXPECT_EQ(laterDelay, 0u);  // the check found the post made: nothing more is due
    }
    EXPECT_TRUE(lineGone);
    EXPECT_EQ(postedCount(text), 1);
  }
}

// The outbox dialog lists what waits; Edit takes the post out and opens the compose dialog with
// its text, which a cancel keeps as the draft.
TEST_F(OutboxProgramTest, EditFromTheOutboxOpensComposeWithThePost) {
  fault("statuses/update.xml", "drop");
  ProgramRun run(service);
  run.answerDialog(kCompose, typeAndPost(u"try again later"));
  int rows = -1;
  run.answerDialog(OutboxDialog::kTemplateId, [&](WindowHandle dialog) {
    ui::testing::processEvents();
    rows = ui::listview::itemCount(ui::control(dialog, 650));
    ui::sendMessage(dialog, WM_COMMAND, OutboxDialog::kEditCommand, 0);
  });
  std::u16string reopened;
  run.answerDialog(kCompose, [&](WindowHandle dialog) {
    ui::testing::processEvents();
    reopened = ui::text(ui::control(dialog, 650));
    ui::testing::pressKey(dialog, VK_ESCAPE);  // asks whether to keep it: yes
  });
  std::size_t waitingAfter = 99;
  EXPECT_EQ(run.run([&](ProgramRun& r) {
    ASSERT_TRUE(r.waitUntilIdle());
    const WindowHandle main = r.window().window();
    r.onUi([&] { ui::testing::pressKey(main, 'N', ui::testing::kControl); });
    ASSERT_TRUE(r.waitUntilIdle());
    r.onUi([&] { ui::testing::chooseMenuItem(main, 1, MainWindow::kOutbox); });
    ASSERT_TRUE(r.waitUntilIdle());
    r.onUi([&] { waitingAfter = r.window().outbox().Waiting().size(); });
  }),
            18);
  EXPECT_EQ(rows, 1);
  EXPECT_EQ(reopened, u"try again later");
  EXPECT_EQ(waitingAfter, 0u);
  EXPECT_TRUE(std::filesystem::exists(configFolder() + "/draft-status.draft"));
}

}  // namespace
