// SPDX-License-Identifier: GPL-3.0-or-later
// The browse timelines in their dialog against the real local service: a #tag tapped in a status
// opens that tag's timeline, joining a group through its view makes the server list the user as a
// member, the group list offers the server's groups, a timeline pinned to the Browse menu is kept for the account until it is removed, and a
// server without these timelines says so once and greys the kind for the account.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Exe/timeline/StatusItem.h"
#include "Exe/views/BrowseChoices.h"
#include "Exe/views/BrowsePromptDialog.h"
#include "Exe/views/BrowseTimelineDialog.h"
#include "Exe/views/GroupPickDialog.h"
#include "Exe/views/StatusView.h"
#include "Platform/ui/Controls.h"
#include "Platform/ui/PassingLine.h"
#include "tests/Exe/views/users/UserViewsFixture.h"
#include "tests/support/ScreenForm.h"

namespace user_views_test {
namespace {

class ServiceAt : public ServiceClientHooks {
 public:
  explicit ServiceAt(const ServiceProcess& service) : base_(text::fromUtf8(service.url(""))) {}
  std::u16string apiBase() const override { return base_; }

 private:
  std::u16string base_;
};

class BrowseDialogTest : public UserViewsTest {
 protected:
  void SetUp() override {
    UserViewsTest::SetUp();
    ASSERT_TRUE(gnusocial.running());
    useService(gnusocial);
  }
  void TearDown() override {
    BrowseChoices choices(std::u16string(u"demo"));
    for (const auto& pin : choices.pins()) choices.unpin(pin);
    UserViewsTest::TearDown();
  }

  void useService(const ServiceProcess& on) {
    at = std::make_unique<ServiceAt>(on);
    client.setHooks(at.get());
    ASSERT_EQ(client.setCredentials(u"demo", text::fromUtf8(on.password())), S_OK);
  }

  std::vector<std::u16string> rowIds(BrowseTimelineDialog& dialog) {
    std::vector<std::u16string> ids;
    for (int i = 0; i < dialog.list().ItemCount(); ++i) {
      ids.push_back(dialog.list().RowEntry(static_cast<std::size_t>(i))->id());
    }
    return ids;
  }

  std::vector<std::string> groupMembers() {
    std::vector<std::string> names;
    auto root = quorbit::service::test::parseXml(
        HttpClient().getAs(gnusocial, "statusnet/groups/membership/walkers.xml").body);
    if (!root) return names;
    for (const auto* user : root->all("user")) names.push_back(user->childText("screen_name"));
    return names;
  }

  ServiceProcess gnusocial{{"--dialect", "gnusocial"}, service().password()};
  std::unique_ptr<ServiceAt> at;
  Script script;
};

TEST_F(BrowseDialogTest, TagsAndGroupsInAStatusOpenTheirTimelines) {
  auto status = std::make_shared<StatusItem>();
  status->setId(u"1");
  status->setScreenName(u"bob");
  status->setText(u"See you there #QuorbitMeet, and !walkers too");
  std::vector<std::pair<TimelineKind, std::u16string>> opened;
  StatusViewContext viewContext{.client = client, .settings = settings};
  viewContext.showBrowse = [&](WindowHandle, TimelineKind kind, std::u16string_view key) {
    opened.emplace_back(kind, key);
    return S_OK;
  };
  script.on(StatusView::kTemplateId, [&](WindowHandle view) {
    const WindowHandle html = ui::control(view, StatusView::kHtmlControl);
    EXPECT_TRUE(ui::testing::tapLink(html, u"#QuorbitMeet"));
    EXPECT_TRUE(ui::testing::tapLink(html, u"!walkers"));
    ui::testing::pressKey(view, VK_ESCAPE);
  });
  StatusView view(status, TimelineKind::Tweets, std::move(viewContext));
  view.Run(ownerWindow());
  EXPECT_EQ(opened, (std::vector<std::pair<TimelineKind, std::u16string>>{
                        {TimelineKind::Tag, u"QuorbitMeet"}, {TimelineKind::Group, u"walkers"}}));
  EXPECT_TRUE(script.boxes.empty()) << "no link refused";
}

TEST_F(BrowseDialogTest, ATagsTimelineListsWhatTheServerHoldsForTheTag) {
  BrowseTimelineDialog dialog(context(), TimelineKind::Tag, u"QuorbitMeet");
  std::u16string title;
  std::vector<std::u16string> ids;
  script.on(TimelineDialog::kTemplateId, [&](WindowHandle d) {
    ASSERT_TRUE(waitForLoad(dialog.list()));
    title = ui::text(d);
    ids = rowIds(dialog);
    ui::testing::pressKey(d, VK_ESCAPE);
  });
  dialog.Run(ownerWindow());
  EXPECT_EQ(title, u"#QuorbitMeet");
  std::vector<std::u16string> direct;
  auto root = quorbit::service::test::parseXml(
      HttpClient().getAs(gnusocial, "statusnet/tags/timeline/quorbitmeet.xml").body);
  ASSERT_TRUE(root);
  for (const auto* s : root->all("status")) direct.push_back(text::fromUtf8(s->childText("id")));
  EXPECT_FALSE(direct.empty());
  EXPECT_EQ(ids, direct);
}

// Joining is told in passing on a desktop, where the view stays usable; leaving again on a phone
// is told in a box. Each time the server's member list and the title follow.
TEST_F(BrowseDialogTest, JoiningAndLeavingAGroupChangeTheServersMembersAndSaySo) {
  EXPECT_EQ(groupMembers(), (std::vector<std::string>{"carol", "bob", "alice"}));
  {
    const ScreenFormScope desktop("desktop");
    BrowseTimelineDialog dialog(context(), TimelineKind::Group, u"!walkers");
    bool joinOffered = false, leaveOffered = true, leaveAfter = false;
    std::u16string titleAfter;
    std::vector<std::u16string> lines;
    script.on(TimelineDialog::kTemplateId, [&](WindowHandle d) {
      ASSERT_TRUE(waitForLoad(dialog.list()));
      ui::MenuHandle menu = openMenu(d);
      joinOffered = !greyed(menu, BrowseTimelineDialog::kJoin);
      leaveOffered = !greyed(menu, BrowseTimelineDialog::kLeave);
      ASSERT_TRUE(ui::testing::chooseMenuItem(d, 1, BrowseTimelineDialog::kJoin));
      menu = openMenu(d);
      leaveAfter = !greyed(menu, BrowseTimelineDialog::kLeave);
      titleAfter = ui::text(d);
      lines = ui::passingLines(d);
      ui::testing::pressKey(d, VK_ESCAPE);
    });
    dialog.Run(ownerWindow());
    EXPECT_TRUE(joinOffered);
    EXPECT_FALSE(leaveOffered);
    EXPECT_TRUE(leaveAfter);
    EXPECT_EQ(titleAfter, u"!walkers (member)");
    EXPECT_EQ(lines, std::vector<std::u16string>{u"Joined !walkers"});
    EXPECT_TRUE(script.boxes.empty());
  }
  EXPECT_EQ(groupMembers(), (std::vector<std::string>{"demo", "carol", "bob", "alice"}));
  {
    const ScreenFormScope phone("phone");
    BrowseTimelineDialog dialog(context(), TimelineKind::Group, u"walkers");
    std::u16string titleBefore, titleAfter;
    script.on(TimelineDialog::kTemplateId, [&](WindowHandle d) {
      ASSERT_TRUE(waitForLoad(dialog.list()));
      titleBefore = ui::text(d);
      ASSERT_TRUE(ui::testing::chooseMenuItem(d, 1, BrowseTimelineDialog::kLeave));
      titleAfter = ui::text(d);
      ui::testing::pressKey(d, VK_ESCAPE);
    });
    dialog.Run(ownerWindow());
    EXPECT_EQ(titleBefore, u"!walkers (member)");
    EXPECT_EQ(titleAfter, u"!walkers");
    EXPECT_EQ(script.boxTexts(), std::vector<std::u16string>{u"Left !walkers"});
  }
  EXPECT_EQ(groupMembers(), (std::vector<std::string>{"carol", "bob", "alice"}));
}

// The picker lists every group of the server, marks the ones the user belongs to, opens the one
// chosen by Return, and still takes a typed name for a group the list does not hold.
TEST_F(BrowseDialogTest, TheGroupListShowsTheServersGroupsAndOpensTheChosenOne) {
  std::vector<std::u16string> rows;
  std::u16string key;
  script.on(GroupPickDialog::kTemplateId, [&](WindowHandle d) {
    const WindowHandle list = ui::control(d, kListControlId);
    for (int i = 0; i < ui::listview::itemCount(list); ++i) {
      rows.push_back(ui::listview::itemText(list, i));
    }
    ui::testing::pressKey(list, VK_DOWN);
    ui::testing::pressKey(list, VK_RETURN);
  });
  EXPECT_EQ(PickGroup(client, ownerWindow(), key), S_OK);
  EXPECT_EQ(key, u"radio");
  // The demo account belongs to radio only.
  EXPECT_EQ(rows, (std::vector<std::u16string>{u"!walkers, Walkers",
                                               u"!radio, Radio builders (member)"}));

  script.on(GroupPickDialog::kTemplateId, [&](WindowHandle d) {
    ASSERT_TRUE(ui::testing::chooseMenuItem(d, 1, GroupPickDialog::kTypeName));
  });
  script.on(BrowsePromptDialog::kTemplateId, [&](WindowHandle d) {
    ui::setText(ui::control(d, BrowsePromptDialog::kKeyEdit), u"!hikers");
    ui::testing::pressKey(d, VK_RETURN, ui::testing::kControl);
  });
  EXPECT_EQ(PickGroup(client, ownerWindow(), key), S_OK);
  EXPECT_EQ(key, u"hikers");
  EXPECT_TRUE(script.boxes.empty());
}

// Without a list from the server the picker says why and typing a name is still the way on.
TEST_F(BrowseDialogTest, AServerWithoutAGroupListLeavesTypingANameOpen) {
  useService(service());  // the 2010 dialect lists no groups
  std::u16string notice;
  bool openOffered = true;
  std::u16string key = u"stale";
  script.on(GroupPickDialog::kTemplateId, [&](WindowHandle d) {
    notice = ui::listview::notice(ui::control(d, kListControlId));
    openOffered = !greyed(openMenu(d), IDOK) || ui::testing::pressSoftKey(d, 0);
    ui::testing::pressKey(d, VK_ESCAPE);
  });
  EXPECT_EQ(PickGroup(client, ownerWindow(), key), S_FALSE);
  EXPECT_TRUE(key.empty());
  EXPECT_EQ(notice, res::string(1197));
  EXPECT_FALSE(openOffered);
}

TEST_F(BrowseDialogTest, APinnedTimelineIsKeptForTheAccountUntilRemoved) {
  BrowseChoices choices(std::u16string(u"demo"));
  for (int round = 0; round < 2; ++round) {
    BrowseTimelineDialog dialog(context(), TimelineKind::Search, u" station clock ");
    script.on(TimelineDialog::kTemplateId, [&](WindowHandle d) {
      ASSERT_TRUE(waitForLoad(dialog.list()));
      EXPECT_EQ(ui::text(d), u"Search: station clock");
      const int command = round == 0 ? BrowseTimelineDialog::kPin : BrowseTimelineDialog::kUnpin;
      ASSERT_TRUE(ui::testing::chooseMenuItem(d, 1, command));
      ui::testing::pressKey(d, VK_ESCAPE);
    });
    dialog.Run(ownerWindow());
    const std::vector<BrowseChoices::Pin> expected =
        round == 0 ? std::vector<BrowseChoices::Pin>{{TimelineKind::Search, u"station clock"}}
                   : std::vector<BrowseChoices::Pin>{};
    EXPECT_EQ(choices.pins(), expected) << "round " << round;
  }
  // Another account keeps its own.
  EXPECT_TRUE(BrowseChoices(std::u16string(u"alice")).pins().empty());
}

TEST_F(BrowseDialogTest, AServerWithoutTheTimelineSaysSoOnceAndTheKindIsGreyedForTheAccount) {
  useService(service());  // the 2010 dialect
  std::u16string notice;
  BrowseTimelineDialog dialog(context(), TimelineKind::Public, u"");
  script.on(TimelineDialog::kTemplateId, [&](WindowHandle d) {
    ASSERT_TRUE(waitForLoad(dialog.list()));
    notice = ui::listview::notice(dialog.list().window());
    ui::testing::pressKey(d, VK_ESCAPE);
  });
  dialog.Run(ownerWindow());
  EXPECT_EQ(script.boxTexts(), std::vector<std::u16string>{res::string(1170)});
  EXPECT_EQ(notice, res::string(1171));
  BrowseChoices choices(std::u16string(u"demo"));
  EXPECT_FALSE(choices.answered(TimelineKind::Public));
  EXPECT_TRUE(choices.answered(TimelineKind::Tag)) << "only the kind that was asked";
  EXPECT_TRUE(BrowseChoices(std::u16string(u"alice")).answered(TimelineKind::Public));
}

}  // namespace
}  // namespace user_views_test
