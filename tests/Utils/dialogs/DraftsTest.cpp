// SPDX-License-Identifier: GPL-3.0-or-later
// Drafts of the compose and direct-message dialogs, offscreen, with the real registry folder of
// the run and the real local service: what is written outlives the dialog and is offered again.
#include <gtest/gtest.h>

#include "Platform/res/Resources.h"
#include "Platform/ui/Screen.h"
#include "Utils/dialogs/ComposeDialog.h"
#include "Utils/dialogs/DirectMessageDialog.h"
#include "Shared/files/DraftStore.h"
#include "tests/Exe/views/list/WindowLayerEnvironment.h"
#include "tests/Utils/dialogs/DialogRun.h"

namespace {

using namespace dialogs_test;
using dialogs::DraftKind;
using dialogs::DraftSlot;

constexpr int kKeepDraftQuestion = 1026;

WindowHandle composeEdit(WindowHandle d) { return ui::control(d, ComposeDialog::kTextEdit); }
WindowHandle messageEdit(WindowHandle d) { return ui::control(d, DirectMessageDialog::kTextEdit); }

// The caret stands at the end of the edit's text, with nothing selected.
void expectCaretAtEnd(WindowHandle edit) {
  int start = -1;
  int end = -1;
  ui::edit::selection(edit, start, end);
  const int length = static_cast<int>(ui::text(edit).size());
  EXPECT_EQ(start, length);
  EXPECT_EQ(end, length);
}

class Drafts : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(service.running()); }

  ComposeDialog::Request compose(const char16_t* initial = nullptr,
                                 const char16_t* replyId = nullptr) {
    return {.userName = u"demo",
            .password = password.c_str(),
            .initialText = initial,
            .replyId = replyId,
            .geotag = &geotag};
  }
  // The drafts beside this run's registry file, as the dialogs keep them.
  dialogs::DraftStore store() const { return dialogs::DraftStore::BesideSettings(); }
  std::u16string stored(const DraftSlot& slot) const {
    const auto draft = store().Load(slot);
    return draft ? draft->text : u"";
  }
  // Serves the dialog until the draft of slot on the disk reads text.
  bool waitForDraft(const DraftSlot& slot, const std::u16string& text) {
    return waitUntil([&] { return stored(slot) == text; });
  }

  LocalService service;
  std::u16string password = service.password();
  std::int32_t geotag = 0;
};

// The dialog's end here is not a Cancel nor a send: the process is gone as after a kill, and all
// that is left is the file written while the dialog was still open.
TEST_F(Drafts, WhatWasTypedSurvivesTheProgramAndComesBackWithTheCaretAtItsEnd) {
  const std::u16string replyTo = service.firstId("statuses/user_timeline/alice.xml?count=1");
  ASSERT_FALSE(replyTo.empty());
  struct Case {
    const char* name;
    const char16_t* initial;
    const char16_t* replyId;
    DraftSlot slot;
    std::u16string typed;
    std::u16string kept;
  };
  const Case cases[] = {
      {"new status",
       nullptr,
       nullptr,
       {DraftKind::Status, u""},
       u"half a\nthought",
       u"half a\nthought"},
      {"reply",
       u"@alice ",
       replyTo.c_str(),
       {DraftKind::Reply, replyTo},
       u"agreed",
       u"@alice agreed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    {
      ComposeDialog dialog(compose(c.initial, c.replyId));
      DialogScript script(ComposeDialog::kTemplateId, [&](WindowHandle d) {
        ui::testing::processEvents();
        ui::testing::typeText(composeEdit(d), c.typed);
        EXPECT_TRUE(waitForDraft(c.slot, c.kept));
        ui::endDialog(d, kLeftOpen);
      });
      EXPECT_EQ(dialog.Run(nullptr), kLeftOpen);
      EXPECT_TRUE(script.boxes().empty());
    }
    ComposeDialog again(compose(c.initial, c.replyId));
    DialogScript script(ComposeDialog::kTemplateId, [&](WindowHandle d) {
      ui::testing::processEvents();  // the caret goes to the end once the dialog shows
      EXPECT_EQ(ui::text(composeEdit(d)), c.kept);
      expectCaretAtEnd(composeEdit(d));
      ui::testing::typeText(composeEdit(d), u"!");
      pressSend(d);
    });
    EXPECT_EQ(again.Run(nullptr), IDOK);
    EXPECT_EQ(service.count("statuses/user_timeline.xml?count=1",
                            "<text>" + text::toUtf8(c.kept) + "!</text>"),
              1);
    EXPECT_FALSE(store().Load(c.slot));  // the send took the draft with it
  }
}

TEST_F(Drafts, SlotsDoNotMix) {
  const DraftSlot status{DraftKind::Status, u""};
  ASSERT_TRUE(store().Save(status, {u"for everyone"}));
  ASSERT_TRUE(store().Save({DraftKind::Message, u"bob"}, {u"for bob"}));
  struct Case {
    const char* name;
    const char16_t* replyId;
    std::u16string shown;
  };
  for (const Case& c : {Case{"reply", u"9", u""}, Case{"new status", nullptr, u"for everyone"}}) {
    SCOPED_TRACE(c.name);
    ComposeDialog dialog(compose(nullptr, c.replyId));
    DialogScript script(ComposeDialog::kTemplateId, [&](WindowHandle d) {
      EXPECT_EQ(ui::text(composeEdit(d)), c.shown);
      ui::endDialog(d, kLeftOpen);
    });
    dialog.Run(nullptr);
  }
  for (const char16_t* recipient : {u"carol", u"bob"}) {
    DirectMessageDialog dialog(u"demo", password.c_str(), recipient);
    DialogScript script(DirectMessageDialog::kTemplateId, [&](WindowHandle d) {
      ui::testing::processEvents();
      EXPECT_EQ(ui::text(messageEdit(d)), recipient == std::u16string(u"bob") ? u"for bob" : u"");
      ui::endDialog(d, kLeftOpen);
    });
    dialog.Run(nullptr);
  }
  EXPECT_EQ(stored(status), u"for everyone");
}

TEST_F(Drafts, CancelAsksWhetherToKeepWhatWasWritten) {
  const DraftSlot status{DraftKind::Status, u""};
  struct Case {
    const char* name;
    int answer;
    bool tickPosition;
    std::u16string kept;
  };
  const Case cases[] = {
      {"thrown away", IDNO, false, u""},
      {"kept with the position", IDYES, true, u"keep me"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ComposeDialog dialog(compose());
    DialogScript script(ComposeDialog::kTemplateId, [&](WindowHandle d) {
      ui::testing::typeText(composeEdit(d), u"keep me");
      if (c.tickPosition) ui::testing::tap(ui::control(d, ComposeDialog::kPositionCheck), {2, 2});
      ui::testing::pressKey(d, VK_ESCAPE);
    });
    script.answerBoxesWith(c.answer);
    EXPECT_EQ(dialog.Run(nullptr), IDCANCEL);
    ASSERT_EQ(script.boxes().size(), 1u);
    EXPECT_EQ(script.boxes()[0].text, res::string(kKeepDraftQuestion));
    EXPECT_EQ(script.boxes()[0].flags & 0x0F, ui::MB_YESNO);
    EXPECT_EQ(stored(status), c.kept);
  }
  // The kept draft brings its position choice back, whatever the settings say.
  ComposeDialog dialog(compose());
  DialogScript script(ComposeDialog::kTemplateId, [&](WindowHandle d) {
    EXPECT_TRUE(ui::button::isChecked(ui::control(d, ComposeDialog::kPositionCheck)));
    ui::endDialog(d, kLeftOpen);
  });
  dialog.Run(nullptr);
}

TEST_F(Drafts, ADialogLeftAsItOpenedAsksNothingAndKeepsNothing) {
  struct Case {
    const char* name;
    const char16_t* initial;
    const char16_t* replyId;
    DraftSlot slot;
  };
  const Case cases[] = {
      {"empty new status", nullptr, nullptr, {DraftKind::Status, u""}},
      {"untouched reply", u"@alice ", u"9", {DraftKind::Reply, u"9"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ComposeDialog dialog(compose(c.initial, c.replyId));
    DialogScript script(ComposeDialog::kTemplateId,
                        [](WindowHandle d) { ui::testing::pressKey(d, VK_ESCAPE); });
    EXPECT_EQ(dialog.Run(nullptr), IDCANCEL);
    EXPECT_TRUE(script.boxes().empty());
    EXPECT_FALSE(store().Load(c.slot));
  }
  // Clearing a restored draft and leaving removes it, without a question.
  const DraftSlot status{DraftKind::Status, u""};
  ASSERT_TRUE(store().Save(status, {u"second thoughts"}));
  ComposeDialog dialog(compose());
  DialogScript script(ComposeDialog::kTemplateId, [](WindowHandle d) {
    ui::setText(composeEdit(d), u"");
    ui::testing::pressKey(d, VK_ESCAPE);
  });
  EXPECT_EQ(dialog.Run(nullptr), IDCANCEL);
  EXPECT_TRUE(script.boxes().empty());
  EXPECT_FALSE(store().Load(status));
}

TEST_F(Drafts, AFailedSendKeepsTheDraftAndAMessageSentRemovesIt) {
  const DraftSlot bob{DraftKind::Message, u"bob"};
  service.fault("direct_messages/new.xml", "status:500");
  {
    DirectMessageDialog dialog(u"demo", password.c_str(), u"bob");
    DialogScript script(DirectMessageDialog::kTemplateId, [&](WindowHandle d) {
      ui::testing::typeText(messageEdit(d), u"see you at 8");
      pressSend(d);
      ASSERT_TRUE(script.waitForBoxes(1));
      EXPECT_TRUE(waitForDraft(bob, u"see you at 8"));
      ui::endDialog(d, kLeftOpen);
    });
    dialog.Run(nullptr);
  }
  service.fault("direct_messages/new.xml", "none");
  DirectMessageDialog dialog(u"demo", password.c_str(), u"bob");
  DialogScript script(DirectMessageDialog::kTemplateId, [&](WindowHandle d) {
    ui::testing::processEvents();
    EXPECT_EQ(ui::text(messageEdit(d)), u"see you at 8");
    expectCaretAtEnd(messageEdit(d));
    EXPECT_TRUE(softKeyEnabled(d, DirectMessageDialog::kSendCommand));
    pressSend(d);
  });
  EXPECT_EQ(dialog.Run(nullptr), IDOK);
  EXPECT_EQ(service.count("direct_messages/sent.xml", "<text>see you at 8</text>"), 1);
  EXPECT_FALSE(store().Load(bob));
}

}  // namespace
