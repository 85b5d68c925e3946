// SPDX-License-Identifier: GPL-3.0-or-later
// The compose dialog, offscreen, posting to the real local service.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "FakeGpsd.h"
#include "Platform/res/Resources.h"
#include "Platform/ui/Screen.h"
#include "Utils/dialogs/ComposeDialog.h"
#include "Utils/media/PicturePicker.h"
#include "tests/Exe/views/list/WindowLayerEnvironment.h"
#include "tests/Utils/dialogs/DialogRun.h"
#include "tests/Utils/media/TempFolder.h"

namespace {

using namespace dialogs_test;
using Dialog = ComposeDialog;

// One stand-in GPS daemon for the program: the library's reader is made once, on first use.
FakeGpsd* gpsd = nullptr;
// The daemon has to be listening and QUORBIT_GPSD set before a test first makes the library read a
// position, because the reader is made only once. SetUp therefore runs ahead of the first test,
// and the daemon stays up until the last one is over.
class GpsdEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    gpsd = new FakeGpsd;
    ::setenv("QUORBIT_GPSD", ("127.0.0.1:" + gpsd->port()).c_str(), 1);
  }
  void TearDown() override { delete gpsd; }
};
// Runs during static initialisation, so the environment is registered before the tests start.
// googletest takes ownership of it, so nothing here deletes it; the constant exists only to make
// the call happen.
const auto* const kGpsdEnvironment = ::testing::AddGlobalTestEnvironment(new GpsdEnvironment);

WindowHandle edit(WindowHandle d) { return ui::control(d, Dialog::kTextEdit); }
std::u16string counter(WindowHandle d) { return ui::text(ui::control(d, Dialog::kCounterLabel)); }
bool sendEnabled(WindowHandle d) { return softKeyEnabled(d, Dialog::kSendCommand); }
std::u16string str(int id) { return res::string(id); }
// Asked when a dialog with something written in it is cancelled; these tests answer No, so that
// no draft carries over into the next case.
const int kKeepDraft = 1026;

// A picture the photo service takes: a PNG signature and header.
const std::string kPng("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\1\0\0\0\1\x08\x02\0\0\0", 29);

class ComposeDialogTest : public ::testing::Test {
 protected:
  // A fatal failure here makes googletest skip the test body, so no dialog runs against a service
  // that did not start. The daemon is shared by the whole program, unlike the service, hence the
  // reset before each test.
  void SetUp() override {
    ASSERT_TRUE(service.running());
    gpsd->forgetClient();
  }
  // The picker is set for the whole process, so a test's own picker must not remain for the next
  // one.
  void TearDown() override { media::setPicturePicker(nullptr); }

  // The request carries raw pointers: the password and geotag point into the fixture, while
  // initial and replyId belong to the caller. Keep whatever they point to alive and unchanged
  // until the dialog has finished.
  Dialog::Request request(const char16_t* initial = nullptr, const char16_t* replyId = nullptr) {
    return {.userName = u"demo",
            .password = password_.c_str(),
            .initialText = initial,
            .replyId = replyId,
            .geotag = &geotag};
  }
  std::string lastStatus() { return service.read("statuses/user_timeline.xml?count=1"); }

  LocalService service;
  // Members are initialised in the order they are declared, so this has to stay below service,
  // which it reads.
  std::u16string password_ = service.password();
  // Goes to the dialog by address, so it is input and output at once: tests set it to 1 to start
  // with the position box checked and read it again after Run.
  std::int32_t geotag = 0;
  TempFolder folder;
};

TEST_F(ComposeDialogTest, CounterAndSendKeyFollowTheText) {
  Dialog dialog(request());
  // The script must exist before Run, since its constructor installs the hook that queues these
  // steps when the dialog opens. Being declared after the dialog, it is also destroyed first,
  // which joins its watchdog thread while the dialog still exists.
  DialogScript script(Dialog::kTemplateId, [](WindowHandle d) {
    EXPECT_EQ(ui::text(d), u"demo: new status");
    EXPECT_FALSE(sendEnabled(d));
    ui::testing::typeText(edit(d), u"c");
    EXPECT_EQ(counter(d), u"139");
    EXPECT_TRUE(sendEnabled(d));
    // One character is in already, so 1 + 139 fills the limit of 140 exactly and the counter
    // reaches 0.
    ui::testing::typeText(edit(d), std::u16string(139, u'x'));
    EXPECT_EQ(counter(d), u"0");
    ui::testing::typeText(edit(d), u"y");  // the 141st character is refused
    EXPECT_EQ(ui::text(edit(d)).size(), 140u);
    EXPECT_TRUE(sendEnabled(d));
    // Text set by the program, not typed, must update the counter and the Send key as well.
    ui::setText(edit(d), u"");
    EXPECT_EQ(counter(d), u"140");
    EXPECT_FALSE(sendEnabled(d));
    pressSend(d);  // an empty text is not sent
    ui::testing::pressKey(d, VK_ESCAPE);
  });
  // IDCANCEL proves that Escape ended the dialog; had the empty text been posted, the result would
  // be IDOK.
  EXPECT_EQ(dialog.Run(nullptr), IDCANCEL);
  EXPECT_TRUE(script.boxes().empty());
}

TEST_F(ComposeDialogTest, PostsANewStatusAndAReply) {
  // The cases below keep a pointer into this string, so it has to outlive them.
  const std::u16string aliceId = service.firstId("statuses/user_timeline/alice.xml?count=1");
  ASSERT_FALSE(aliceId.empty());
  struct Case {
    const char* name;
    const char16_t* initial;
    const char16_t* replyId;
    std::u16string typed;
    std::string posted;
    std::string replyElement;
  };
  // The accented letter is typed as one UTF-16 unit and comes back as the two UTF-8 bytes c3 a9.
  // The reply case types only "agreed", so finding "@alice agreed" also shows that the typing
  // landed behind the initial text.
  const Case cases[] = {
      {"new status", nullptr, nullptr, u"caf\u00e9 42", "<text>caf\xc3\xa9 42</text>",
       "<in_reply_to_status_id></in_reply_to_status_id>"},
      {"reply", u"@alice ", aliceId.c_str(), u"agreed", "<text>@alice agreed</text>",
       "<in_reply_to_status_id>" + text::toLatin1(aliceId) + "</in_reply_to_status_id>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Dialog dialog(request(c.initial, c.replyId));
    DialogScript script(Dialog::kTemplateId, [&c](WindowHandle d) {
      ui::testing::processEvents();  // the caret goes to the end once the dialog shows
      ui::testing::typeText(edit(d), c.typed);
      pressSend(d);
    });
    EXPECT_EQ(dialog.Run(nullptr), IDOK);
    EXPECT_TRUE(script.boxes().empty());
    // Asks for the newest status only, which is this case's own because Run returns after the post
    // is done.
    const std::string last = lastStatus();
    EXPECT_NE(last.find(c.posted), std::string::npos) << last.substr(0, 400);
    EXPECT_NE(last.find(c.replyElement), std::string::npos);
    EXPECT_EQ(geotag, 0);
  }
}

TEST_F(ComposeDialogTest, EveryFailureKeepsTheTextAndTheDialog) {
  struct Case {
    const char* name;
    std::string fault;
    std::u16string message;
  };
  // A server that answers with an error of its own is quoted. (No answer at all sends the post
  // to the outbox instead: see OutboxQueueTest.)
  const Case cases[] = {
      {"refused sign-in", "status:401", str(1020)},
      {"server error", "status:500", u"The server said: Injected fault."},
      {"forbidden", "status:403", u"The server said: Injected fault."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    service.fault("statuses/update.xml", c.fault);
    Dialog dialog(request(), http::Timeouts{.connect = 2s, .stall = 1s});
    DialogScript script(Dialog::kTemplateId, [&](WindowHandle d) {
      ui::testing::typeText(edit(d), u"kept text");
      pressSend(d);
      ASSERT_TRUE(script.waitForBoxes(1));
      EXPECT_EQ(script.boxes()[0].text, c.message);
      EXPECT_EQ(script.boxes()[0].flags & 0xF0, ui::MB_ICONWARNING);
      EXPECT_FALSE(dialog.busy());
      EXPECT_EQ(ui::text(edit(d)), u"kept text");
      EXPECT_FALSE(ui::edit::isReadOnly(edit(d)));
      EXPECT_TRUE(sendEnabled(d));
      ui::testing::pressKey(d, VK_ESCAPE);
    });
    script.answerBoxesWith(IDNO);
    EXPECT_EQ(dialog.Run(nullptr), IDCANCEL);
    EXPECT_EQ(script.boxTexts(), (std::vector<std::u16string>{c.message, str(kKeepDraft)}));
    service.fault("statuses/update.xml", "none");
  }
}

TEST_F(ComposeDialogTest, ASlowServerLeavesTheDialogAnsweringAndSendsOnce) {
  // The 1.5 s delay leaves time to try every way of sending or closing again. It has to stay below
  // the dialog's default stall limit, or the post would fail instead of ending with IDOK.
  service.fault("statuses/update.xml", "delay:1500");
  Dialog dialog(request());
  DialogScript script(Dialog::kTemplateId, [&](WindowHandle d) {
    ui::testing::typeText(edit(d), u"only once");
    pressSend(d);
    EXPECT_TRUE(dialog.busy());
    EXPECT_FALSE(sendEnabled(d));
    EXPECT_TRUE(ui::edit::isReadOnly(edit(d)));
    pressSend(d);                         // ignored while sending
    ui::testing::pressKey(d, VK_ESCAPE);  // so is Cancel
    ui::testing::chooseMenuItem(d, 1, IDCANCEL);
    ui::testing::processEvents();
    // The steps end with the send still going on. The answer arrives in the dialog's own loop
    // afterwards and closes it, which is why Run gives IDOK despite the two attempts to cancel.
    EXPECT_TRUE(ui::isWindow(d));
  });
  EXPECT_EQ(dialog.Run(nullptr), IDOK);
  // Looks through 20 statuses, not just the newest, so that a second copy from the repeated Send
  // would be counted.
  EXPECT_EQ(service.count("statuses/user_timeline.xml?count=20", "<text>only once</text>"), 1);
}

TEST_F(ComposeDialogTest, RetweetModeHasItsOwnFaceAndLeavesTheGeotagAlone) {
  geotag = 1;
  Dialog::Request retweet = request(u"RT @alice: hello");
  retweet.retweetMode = true;
  Dialog dialog(retweet);
  DialogScript script(Dialog::kTemplateId, [](WindowHandle d) {
    EXPECT_EQ(ui::text(d), u"demo: retweet");
    EXPECT_EQ(ui::softKeyText(ui::menuBarOf(d), Dialog::kSendCommand), str(318));
    EXPECT_FALSE(ui::isVisible(ui::control(d, Dialog::kPositionCheck)));
    // "RT @alice: hello" has 16 characters, and 140 - 16 = 124.
    EXPECT_EQ(counter(d), u"124");
    for (int id :
         {Dialog::kAttachPhotoCommand, Dialog::kShortLinkCommand, Dialog::kPostLocationCommand}) {
      EXPECT_FALSE(ui::testing::chooseMenuItem(d, 1, id)) << id;  // greyed
    }
    pressSend(d);
  });
  EXPECT_EQ(dialog.Run(nullptr), IDOK);
  EXPECT_NE(lastStatus().find("<text>RT @alice: hello</text>"), std::string::npos);
  // The position box is hidden in this mode, so closing with IDOK must not write its state over
  // the caller's setting.
  EXPECT_EQ(geotag, 1);
}

TEST_F(ComposeDialogTest, PhotoLinkGoesInAtTheCaret) {
  const auto picture = folder / "p.png";
  std::ofstream(picture, std::ios::binary) << kPng;
  static std::u16string chosen;
  chosen = TempFolder::utf16(picture.string());
  media::setPicturePicker([](std::u16string& path) {
    path = chosen;
    return true;
  });
  struct Case {
    const char* name;
    std::u16string before;
    int caret;
    std::u16string prefix;  // what stands before the link afterwards
    std::u16string suffix;  // and after its trailing space
  };
  const Case cases[] = {
      {"empty text", u"", 0, u"", u""},
      {"right after a word", u"look", 4, u"look ", u""},
      {"at the start", u"look", 0, u"", u"look"},
      {"after a space", u"look ", 5, u"look ", u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Dialog dialog(request());
    DialogScript script(Dialog::kTemplateId, [&](WindowHandle d) {
      ui::setText(edit(d), c.before);
      ui::edit::setSelection(edit(d), c.caret, c.caret);
      ASSERT_TRUE(ui::testing::chooseMenuItem(d, 1, Dialog::kAttachPhotoCommand));
      ASSERT_TRUE(waitUntil([&] { return !dialog.busy(); }));
      const std::u16string now = ui::text(edit(d));
      const std::u16string photo = service.base() + u"photo/";
      ASSERT_EQ(now.substr(0, c.prefix.size() + photo.size()), c.prefix + photo);
      const std::size_t space = now.find(u' ', c.prefix.size());
      ASSERT_NE(space, std::u16string::npos);
      EXPECT_EQ(now.substr(space + 1), c.suffix);
      ui::testing::pressKey(d, VK_ESCAPE);
    });
    script.answerBoxesWith(IDNO);
    EXPECT_EQ(dialog.Run(nullptr), IDCANCEL);
    EXPECT_EQ(script.boxTexts(), std::vector<std::u16string>{str(kKeepDraft)});
  }
}

TEST_F(ComposeDialogTest, AShortenedLinkGoesInAtTheCaretAndCancelLeavesTheText) {
  for (bool shorten : {true, false}) {
    SCOPED_TRACE(shorten ? "shortened" : "cancelled");
    Dialog dialog(request(u"read"));
    DialogScript script(Dialog::kTemplateId, [&](WindowHandle d) {
      ui::testing::processEvents();  // the caret at the end
      ASSERT_TRUE(ui::testing::chooseMenuItem(d, 1, Dialog::kShortLinkCommand));
      EXPECT_FALSE(dialog.busy());
      EXPECT_FALSE(ui::isWaitCursorShown());
      const std::u16string text = ui::text(edit(d));
      if (shorten) {
        EXPECT_EQ(text.rfind(u"read " + service.base() + u"s/", 0), 0u) << text::toUtf8(text);
      } else {
        EXPECT_EQ(text, u"read");
      }
      EXPECT_FALSE(ui::edit::isReadOnly(edit(d)));
      ui::testing::pressKey(d, VK_ESCAPE);
    });
    script.also(459, [&](WindowHandle link) {
      if (!shorten) {
        ui::testing::pressKey(link, VK_ESCAPE);
        return;
      }
      ui::testing::typeText(ui::control(link, 650), u"http://example.com/a/very/long/link");
      ui::testing::pressKey(link, VK_RETURN, ui::testing::kControl);
      EXPECT_TRUE(ui::isWaitCursorShown());  // until the short link comes back
    });
    script.answerBoxesWith(IDNO);
    EXPECT_EQ(dialog.Run(nullptr), IDCANCEL);
    // Left as it opened, the dialog has nothing to keep and asks nothing.
    const auto asked =
        shorten ? std::vector<std::u16string>{str(kKeepDraft)} : std::vector<std::u16string>{};
    EXPECT_EQ(script.boxTexts(), asked);
  }
}

TEST_F(ComposeDialogTest, PhotoRefusalsSayWhyAndKeepTheText) {
  const auto notPicture = folder / "notes.png";  // the name does not make a picture
  std::ofstream(notPicture, std::ios::binary) << "just some notes";
  const auto large = folder / "large.png";
  // The PNG header makes the content pass as a picture, so size is the only ground for refusal: 29
  // bytes of header plus 4 MiB of zeros, 4194333 bytes in all.
  std::ofstream(large, std::ios::binary) << kPng << std::string(4 * 1024 * 1024, '\0');
  static std::u16string chosen;
  struct Case {
    const char* name;
    std::u16string path;  // empty: the user leaves the picker
    std::vector<std::u16string> messages;
  };
  const Case cases[] = {
      {"left the picker", u"", {}},
      {"not a picture", TempFolder::utf16(notPicture.string()), {str(1021)}},
      {"too large", TempFolder::utf16(large.string()), {str(1022)}},
  };
  // Set once for all cases: it reads chosen at the moment it is called, and an empty path makes it
  // return false, as when the user picks nothing.
  media::setPicturePicker([](std::u16string& path) {
    path = chosen;
    return !chosen.empty();
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    chosen = c.path;
    Dialog dialog(request(u"my words"));
    DialogScript script(Dialog::kTemplateId, [&](WindowHandle d) {
      ASSERT_TRUE(ui::testing::chooseMenuItem(d, 1, Dialog::kAttachPhotoCommand));
      ASSERT_TRUE(waitUntil([&] { return !dialog.busy(); }));
      EXPECT_EQ(ui::text(edit(d)), u"my words");
      EXPECT_FALSE(ui::edit::isReadOnly(edit(d)));
      ui::testing::pressKey(d, VK_ESCAPE);
    });
    EXPECT_EQ(dialog.Run(nullptr), IDCANCEL);
    // Compares the whole list, so leaving the picker must show no box and each refusal exactly
    // one.
    EXPECT_EQ(script.boxTexts(), c.messages);
  }
}

TEST_F(ComposeDialogTest, APostWithThePositionWaitsForAFixWithSatellites) {
  geotag = 1;
  Dialog dialog(request());
  DialogScript script(Dialog::kTemplateId, [&](WindowHandle d) {
    EXPECT_TRUE(ui::button::isChecked(ui::control(d, Dialog::kPositionCheck)));
    ui::testing::typeText(edit(d), u"here and now");
    pressSend(d);
    ASSERT_TRUE(dialog.waitingForPosition());
    // The reports below need a watching client, so wait for the dialog's reader before sending
    // them.
    ASSERT_TRUE(gpsd->waitForWatch());
    gpsd->send(FakeGpsd::sky(0, 3));  // no solution yet: ignored
    gpsd->send(FakeGpsd::tpv(1.0, 2.0, 1));
    ui::testing::processEvents();
    EXPECT_TRUE(dialog.waitingForPosition());
    // Waiting for a position and sending are separate states: busy() becomes true only once the
    // post itself starts.
    EXPECT_FALSE(dialog.busy());
    gpsd->send(FakeGpsd::sky(5, 7));
    gpsd->send(FakeGpsd::tpv(-33.5, 151.25));
  });
  EXPECT_EQ(dialog.Run(nullptr), IDOK);
  const std::string last = lastStatus();
  EXPECT_NE(last.find("<text>here and now</text>"), std::string::npos);
  // Only the start of the latitude is matched, which leaves the number of decimals open.
  EXPECT_NE(last.find("<georss:point>-33.5"), std::string::npos);
  EXPECT_EQ(geotag, 1);
}

TEST_F(ComposeDialogTest, LosingThePositionOrCancellingTheWaitKeepsTheText) {
  geotag = 1;
  for (bool cancel : {true, false}) {
    SCOPED_TRACE(cancel ? "cancelled" : "daemon lost");
    gpsd->forgetClient();
    Dialog dialog(request());
    DialogScript script(Dialog::kTemplateId, [&](WindowHandle d) {
      ui::testing::typeText(edit(d), u"wait for it");
      pressSend(d);
      ASSERT_TRUE(gpsd->waitForWatch());
      if (cancel) {
        ui::testing::pressKey(d, VK_ESCAPE);  // stops the wait, not the dialog
      } else {
        gpsd->dropClient();
      }
      ASSERT_TRUE(waitUntil([&] { return !dialog.waitingForPosition(); }));
      EXPECT_TRUE(ui::isWindow(d));
      EXPECT_EQ(ui::text(edit(d)), u"wait for it");
      EXPECT_TRUE(sendEnabled(d));
      ui::testing::pressKey(d, VK_ESCAPE);
    });
    script.answerBoxesWith(IDNO);
    EXPECT_EQ(dialog.Run(nullptr), IDCANCEL);
    std::vector<std::u16string> expected =
        cancel ? std::vector<std::u16string>{} : std::vector<std::u16string>{str(227)};
    expected.push_back(str(kKeepDraft));
    EXPECT_EQ(script.boxTexts(), expected);
  }
  EXPECT_EQ(geotag, 1);
  EXPECT_EQ(service.count("statuses/user_timeline.xml?count=20", "wait for it"), 0);
}

TEST_F(ComposeDialogTest, PostMyLocationPutsAShortMapLinkInPlaceOfTheText) {
  Dialog dialog(request(u"draft"));
  DialogScript script(Dialog::kTemplateId, [&](WindowHandle d) {
    ASSERT_TRUE(ui::testing::chooseMenuItem(d, 1, Dialog::kPostLocationCommand));
    EXPECT_EQ(ui::text(edit(d)), str(152));
    EXPECT_TRUE(dialog.busy());
    ASSERT_TRUE(gpsd->waitForWatch());
    gpsd->send(FakeGpsd::sky(4, 6));
    gpsd->send(FakeGpsd::tpv(52.520008, 13.404954));
    ASSERT_TRUE(waitUntil([&] { return !dialog.busy(); }));
    const std::u16string text = ui::text(edit(d));
    EXPECT_EQ(text.rfind(u"I'm here: " + service.base() + u"s/", 0), 0u) << text::toUtf8(text);
    EXPECT_TRUE(ui::button::isChecked(ui::control(d, Dialog::kPositionCheck)));

    // A second location post whose shortening fails gives the text back.
    service.fault("short/shorten", "status:500");
    gpsd->forgetClient();
    ASSERT_TRUE(ui::testing::chooseMenuItem(d, 1, Dialog::kPostLocationCommand));
    ASSERT_TRUE(gpsd->waitForWatch());
    gpsd->send(FakeGpsd::sky(4, 6));
    gpsd->send(FakeGpsd::tpv(52.520008, 13.404954));
    ASSERT_TRUE(script.waitForBoxes(1));
    ASSERT_TRUE(waitUntil([&] { return !dialog.busy(); }));
    EXPECT_EQ(ui::text(edit(d)), text);
    ui::testing::pressKey(d, VK_ESCAPE);
  });
  script.answerBoxesWith(IDNO);
  EXPECT_EQ(dialog.Run(nullptr), IDCANCEL);
  EXPECT_EQ(script.boxTexts(), (std::vector<std::u16string>{str(226), str(kKeepDraft)}));
}

}  // namespace
