// SPDX-License-Identifier: GPL-3.0-or-later
// The direct-message and retweet dialogs, offscreen, against the real local service.
#include <gtest/gtest.h>

#include "Platform/res/Resources.h"
#include "Platform/ui/Screen.h"
#include "Utils/api/WriteRequests.h"
#include "Shared/outbox/OutboxStore.h"
#include "Utils/dialogs/DirectMessageDialog.h"
#include "Utils/dialogs/RetweetDialog.h"
#include "tests/Exe/views/list/WindowLayerEnvironment.h"
#include "tests/Utils/dialogs/DialogRun.h"
#include "Platform/ui/PassingLine.h"

namespace {

using namespace dialogs_test;

// Expected messages are looked up by id, so a reworded resource does not break these tests.
std::u16string str(int id) { return res::string(id); }

class WritingDialogs : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(service.running()); }

  LocalService service;
  // Has to stay below service, which must be constructed first. The dialogs get a pointer into
  // this string, so leave it unchanged while one runs.
  std::u16string password = service.password();
};

WindowHandle messageEdit(WindowHandle d) { return ui::control(d, DirectMessageDialog::kTextEdit); }

TEST_F(WritingDialogs, DirectMessageIsCountedSentAndConfirmed) {
  DirectMessageDialog dialog(u"demo", password.c_str(), u"bob");
  DialogScript script(DirectMessageDialog::kTemplateId, [](WindowHandle d) {
    EXPECT_EQ(ui::text(ui::control(d, DirectMessageDialog::kRecipientLabel)), u"Message to bob:");
    EXPECT_FALSE(softKeyEnabled(d, DirectMessageDialog::kSendCommand));
    ui::testing::typeText(messageEdit(d), u"s");
    EXPECT_TRUE(softKeyEnabled(d, DirectMessageDialog::kSendCommand));
    EXPECT_EQ(ui::text(ui::control(d, DirectMessageDialog::kCounterLabel)), u"139");
    ui::testing::typeText(messageEdit(d), std::u16string(140, u'&'));  // one too many
    EXPECT_EQ(ui::text(messageEdit(d)).size(), 140u);
    pressSend(d);
  });
  EXPECT_EQ(dialog.Run(nullptr), IDOK);
  // Told in passing on this desktop-sized screen, with no box to answer.
  EXPECT_TRUE(script.boxTexts().empty());
  EXPECT_EQ(ui::lastPassingLine(), str(254));
  std::string expected = "<text>s";
  for (int i = 0; i < 139; ++i) expected += "&amp;";
  expected += "</text>";
  EXPECT_EQ(service.count("direct_messages/sent.xml", expected), 1);
}

TEST_F(WritingDialogs, DirectMessageWaitsOutItsSendAndKeepsTheTextOnFailure) {
  struct Case {
    const char* name;
    std::string fault;
    int message;
    bool slow;
  };
  const Case cases[] = {
      // The worker gives up after a 1 s stall: the message goes to the outbox.
      {"silent server", "delay:1500", 1110, true},
      {"credentials refused", "status:401", 1020, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    service.fault("direct_messages/new.xml", c.fault);
    DirectMessageDialog dialog(u"demo", password.c_str(), u"bob",
                               http::Timeouts{.connect = 2s, .stall = 1s});
    DialogScript script(DirectMessageDialog::kTemplateId, [&](WindowHandle d) {
      ui::testing::typeText(messageEdit(d), u"see you");
      pressSend(d);
      if (c.slow) {
        EXPECT_TRUE(dialog.busy());
        EXPECT_TRUE(ui::isWaitCursorShown());
        EXPECT_FALSE(softKeyEnabled(d, IDCANCEL));
        EXPECT_TRUE(ui::edit::isReadOnly(messageEdit(d)));
        ui::testing::pressKey(d, VK_ESCAPE);  // Cancel during the send does nothing
      }
      ASSERT_TRUE(script.waitForBoxes(1));
      EXPECT_EQ(script.boxes()[0].text, str(c.message));
      if (c.slow) return;  // queued: the dialog ends by itself
      EXPECT_TRUE(ui::isWindow(d));
      EXPECT_FALSE(ui::isWaitCursorShown());
      EXPECT_EQ(ui::text(messageEdit(d)), u"see you");
      EXPECT_TRUE(softKeyEnabled(d, IDCANCEL));
      EXPECT_FALSE(ui::edit::isReadOnly(messageEdit(d)));
      ui::testing::pressKey(d, VK_ESCAPE);  // now it closes, once the draft question is answered
    });
    script.answerBoxesWith(IDNO);
    EXPECT_EQ(dialog.Run(nullptr), c.slow ? SendDialog::kQueued : IDCANCEL);
    EXPECT_FALSE(ui::isWaitCursorShown());
    service.fault("direct_messages/new.xml", "none");
    const auto store = outbox::OutboxStore::BesideSettings();
    for (const auto& post : store.List()) store.Remove(post.name);
  }
}

TEST_F(WritingDialogs, RetweetSendsOnlyTheIdAndClosesSilently) {
  const std::u16string id = service.firstId("statuses/user_timeline/alice.xml?count=1");
  ASSERT_FALSE(id.empty());
  RetweetDialog dialog(u"demo", password.c_str(), u"original words", id.c_str());
  DialogScript script(RetweetDialog::kTemplateId, [](WindowHandle d) {
    EXPECT_EQ(ui::text(d), u"demo: retweet");
    const WindowHandle edit = ui::control(d, RetweetDialog::kTextEdit);
    EXPECT_EQ(ui::text(edit), u"original words");
    // Only the id is sent, so the text cannot be edited: an edit would be dropped unseen.
    EXPECT_TRUE(ui::edit::isReadOnly(edit));
    ui::testing::processEvents();
    ui::testing::typeText(edit, u" edited");
    EXPECT_EQ(ui::text(edit), u"original words");
    pressSend(d);
  });
  EXPECT_EQ(dialog.Run(nullptr), IDOK);
  EXPECT_TRUE(script.boxes().empty());
  const std::string last = service.read("statuses/user_timeline.xml?count=1");
  EXPECT_NE(last.find("<retweeted_status>"), std::string::npos);
  EXPECT_EQ(last.find("edited"), std::string::npos);
}

// A refusal the server explains is quoted (a repeated retweet, an error of its own); a request
// that never went out or got no answer gets the general failure.
TEST_F(WritingDialogs, AFailedRetweetSaysSoAndGivesTheKeysBack) {
  const std::u16string id = service.firstId("statuses/user_timeline/carol.xml?count=1");
  const std::u16string retweeted = service.firstId("statuses/user_timeline/bob.xml?count=1");
  {
    HttpTransport transport;
    ASSERT_EQ(transport.setCredentials(u"demo", password), S_OK);
    ASSERT_EQ(api::RetweetRequest(transport, retweeted), S_OK);
  }
  struct Case {
    const char* name;
    const char16_t* id;
    std::string fault;
    std::u16string message;
  };
  const Case cases[] = {
      {"no status id", nullptr, "none", str(226)},
      {"server error", id.c_str(), "status:500", u"The server said: Injected fault."},
      {"no answer", id.c_str(), "drop", str(226)},
      {"repeated retweet", retweeted.c_str(), "none",
       u"The server said: sharing is not permissable for this status (Share validations failed)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    service.fault("1/statuses/retweet/*", c.fault);
    RetweetDialog dialog(u"demo", password.c_str(), u"words", c.id);
    DialogScript script(RetweetDialog::kTemplateId, [&](WindowHandle d) {
      pressSend(d);
      ASSERT_TRUE(script.waitForBoxes(1));
      EXPECT_EQ(script.boxes()[0].text, c.message);
      EXPECT_FALSE(dialog.busy());
      EXPECT_TRUE(softKeyEnabled(d, RetweetDialog::kRetweetCommand));
      EXPECT_TRUE(softKeyEnabled(d, IDCANCEL));
      ui::testing::pressKey(d, VK_ESCAPE);
    });
    EXPECT_EQ(dialog.Run(nullptr), IDCANCEL);
  }
}

}  // namespace
