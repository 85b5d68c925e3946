// SPDX-License-Identifier: GPL-3.0-or-later
// The writing dialogs against a server that cannot be reached: the post goes to the outbox, with
// a box that says so, instead of being lost; a refusal of the server stays an error at once.
#include <gtest/gtest.h>

#include "Platform/res/Resources.h"
#include "Shared/files/DraftStore.h"
#include "Shared/outbox/OutboxStore.h"
#include "Utils/dialogs/ComposeDialog.h"
#include "Utils/dialogs/DirectMessageDialog.h"
#include "tests/Exe/views/list/WindowLayerEnvironment.h"
#include "tests/Utils/dialogs/DialogRun.h"

namespace {

using namespace dialogs_test;

constexpr int kQueuedNotice = 1110;

class OutboxQueue : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(service.running());
    for (const auto& post : outbox().List()) outbox().Remove(post.name);
  }
  static outbox::OutboxStore outbox() { return outbox::OutboxStore::BesideSettings(); }

  // Writes text in the compose (message false) or message dialog, sends it and answers what
  // comes; the dialog's end, or kLeftOpen when it stayed open after its boxes.
  std::intptr_t writeAndSend(bool message, const std::u16string& text,
                             std::vector<std::u16string>& boxes) {
    std::int32_t geotag = 0;
    ComposeDialog compose({.userName = u"demo", .password = password.c_str(), .geotag = &geotag});
    DirectMessageDialog direct(u"demo", password.c_str(), u"alice");
    const int id = message ? DirectMessageDialog::kTemplateId : ComposeDialog::kTemplateId;
    DialogScript script(id, [&](WindowHandle d) {
      ui::testing::processEvents();
      ui::testing::typeText(ui::control(d, 650), text);
      pressSend(d);
      waitUntil([&] { return !script.boxes().empty(); });
      if (ui::isWindow(d)) ui::endDialog(d, kLeftOpen);
    });
    const std::intptr_t ended = message ? direct.Run(nullptr) : compose.Run(nullptr);
    boxes = script.boxTexts();
    return ended;
  }

  LocalService service;
  std::u16string password = service.password();
};

TEST_F(OutboxQueue, AnUnreachableServerQueuesThePostAndARefusalDoesNot) {
  for (const bool message : {false, true}) {
    const std::string path = message ? "direct_messages/new.xml" : "statuses/update.xml";
    const dialogs::DraftSlot slot = message ? dialogs::DraftSlot{dialogs::DraftKind::Message, u"alice"}
                                            : dialogs::DraftSlot{dialogs::DraftKind::Status, u""};
    for (const std::string kind : {"status:503", "drop", "status:403"}) {
      SCOPED_TRACE(path + " " + kind);
      const bool queued = kind != "status:403";
      service.fault(path, kind);
      const std::u16string text = u"kept for later " + text::fromUtf8(kind);
      std::vector<std::u16string> boxes;
      const std::intptr_t ended = writeAndSend(message, text, boxes);
      ASSERT_EQ(boxes.size(), 1u);
      const auto waiting = outbox().List(u"demo");
      if (queued) {
        EXPECT_EQ(ended, SendDialog::kQueued);
        EXPECT_EQ(boxes[0], res::string(kQueuedNotice));
        ASSERT_EQ(waiting.size(), 1u);
        EXPECT_EQ(waiting[0].text, text);
        EXPECT_EQ(waiting[0].kind, message ? outbox::PostKind::Message : outbox::PostKind::Status);
        EXPECT_EQ(waiting[0].service, service.base());
        EXPECT_FALSE(dialogs::DraftStore::BesideSettings().Load(slot));  // one copy, not two
        outbox().Remove(waiting[0].name);
      } else {
        EXPECT_EQ(ended, kLeftOpen);  // the text stays to be changed
        EXPECT_NE(boxes[0], res::string(kQueuedNotice));
        EXPECT_TRUE(waiting.empty());
      }
    }
    service.fault(path, "none");
  }
}

}  // namespace
