// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Exe/timeline/StatusItem.h"
#include "Exe/timeline/UserProfile.h"
#include "Exe/views/ProfileDialog.h"
#include "Exe/views/UserListDialog.h"
#include "Exe/views/UserTimelineDialog.h"
#include "Platform/ui/Controls.h"
#include "tests/Exe/views/users/UserViewsFixture.h"

namespace user_views_test {
namespace {

constexpr int kMenuKey = 1;

class UserTimelineDialogTest : public UserViewsTest {
 protected:
  Script script;
};

TEST_F(UserTimelineDialogTest, ShowsTheUsersOwnStatusesUnderTheirName) {
  UserProfile carol;
  ASSERT_EQ(carol.setScreenName(u"carol"), S_OK);
  ASSERT_EQ(carol.setName(u"Carol Okafor"), S_OK);
  UserTimelineDialog dialog(context(), carol);
  std::vector<std::u16string> authors;
  script.on(UserTimelineDialog::kTemplateId, [&](WindowHandle d) {
    EXPECT_EQ(ui::text(d), u"Carol Okafor");
    ASSERT_TRUE(waitForLoad(dialog.list()));
    for (int i = 0; i < dialog.list().ItemCount(); ++i) {
      const auto entry = dialog.list().RowEntry(static_cast<std::size_t>(i));
      authors.push_back(entry ? entry->screenName() : u"?");
    }
    ui::testing::pressKey(d, VK_ESCAPE);
  });
  EXPECT_EQ(dialog.Run(ownerWindow()), IDCANCEL);
  ASSERT_FALSE(authors.empty());
  EXPECT_EQ(authors, std::vector<std::u16string>(authors.size(), u"carol"));
  EXPECT_TRUE(script.boxes.empty());
}

// Opened from a status, only the screen name is known: it is the title (an empty title showed the
// program's name on the desktop).
TEST_F(UserTimelineDialogTest, WithoutTheNameTheScreenNameIsTheTitle) {
  UserProfile dave;
  ASSERT_EQ(dave.setScreenName(u"dave"), S_OK);
  UserTimelineDialog dialog(context(), dave);
  std::u16string title;
  script.on(UserTimelineDialog::kTemplateId, [&](WindowHandle d) {
    title = ui::text(d);
    ASSERT_TRUE(waitForLoad(dialog.list()));
    ui::testing::pressKey(d, VK_ESCAPE);
  });
  EXPECT_EQ(dialog.Run(ownerWindow()), IDCANCEL);
  EXPECT_EQ(title, u"dave");
}

// Closing while the first load runs would leave the load without its list; once it has ended the
// dialog closes.
TEST_F(UserTimelineDialogTest, CancelIsRefusedWhileTheLoadRuns) {
  postFault("/statuses/user_timeline.xml", "delay:700");
  UserProfile dave;
  ASSERT_EQ(dave.setScreenName(u"dave"), S_OK);
  UserTimelineDialog dialog(context(), dave);
  bool openWhileLoading = false;
  script.on(UserTimelineDialog::kTemplateId, [&](WindowHandle d) {
    ASSERT_TRUE(dialog.list().busy());
    ui::testing::pressKey(d, VK_ESCAPE);
    openWhileLoading = ui::isWindow(d);
    ASSERT_TRUE(waitForLoad(dialog.list()));
    EXPECT_GT(dialog.list().ItemCount(), 0);
    ui::testing::pressKey(d, VK_ESCAPE);
  });
  EXPECT_EQ(dialog.Run(ownerWindow()), IDCANCEL);
  EXPECT_TRUE(openWhileLoading);
}

// F5 and Ctrl+R fetch the timeline again, with what was posted since.
TEST_F(UserTimelineDialogTest, TheRefreshKeysLoadTheTimelineAgain) {
  UserProfile bob;
  ASSERT_EQ(bob.setScreenName(u"bob"), S_OK);
  UserTimelineDialog dialog(context(), bob);
  std::vector<std::u16string> newest;
  script.on(UserTimelineDialog::kTemplateId, [&](WindowHandle d) {
    for (int modifiers : {-1, 0, ui::testing::kControl}) {
      if (modifiers >= 0) {
        const std::string text = "fresh" + std::to_string(modifiers);
        ASSERT_EQ(
            HttpClient().postAs(service(), "statuses/update.xml?status=" + text, "bob").status,
            200);
        ui::testing::pressKey(d, modifiers == 0 ? 0x74 : 'R', modifiers);  // F5, Ctrl+R
        EXPECT_TRUE(dialog.list().busy());
      }
      ASSERT_TRUE(waitForLoad(dialog.list()));
      const auto entry = dialog.list().RowEntry(0);
      newest.push_back(entry ? entry->text() : u"?");
    }
    ui::testing::pressKey(d, VK_ESCAPE);
  });
  EXPECT_EQ(dialog.Run(ownerWindow()), IDCANCEL);
  ASSERT_EQ(newest.size(), 3u);
  EXPECT_EQ(newest[1], u"fresh0");
  EXPECT_EQ(newest[2], u"fresh2");
}

// From the profile's menu: the timeline titled with the user's name, and the two user lists.
TEST_F(UserTimelineDialogTest, TheProfileOpensTheTimelineAndTheUserLists) {
  std::vector<std::u16string> titles;
  const auto noteTitle = [&](WindowHandle d) {
    titles.push_back(ui::text(d));
    ui::testing::pressKey(d, VK_ESCAPE);
  };
  script.on(ProfileDialog::kTemplateId, [&](WindowHandle d) {
    for (int command :
         {ProfileDialog::kTimeline, ProfileDialog::kFriends, ProfileDialog::kFollowers}) {
      EXPECT_TRUE(ui::testing::chooseMenuItem(d, kMenuKey, command)) << command;
    }
    ui::testing::pressKey(d, VK_ESCAPE);
  });
  // The timeline refuses Cancel until its load has filled the rows.
  script.on(UserTimelineDialog::kTemplateId, [&](WindowHandle d) {
    titles.push_back(ui::text(d));
    const WindowHandle list = ui::control(d, kListControlId);
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (ui::listview::itemCount(list) == 0 && std::chrono::steady_clock::now() < end) {
      ui::testing::processEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ui::testing::processEvents();
    noteTitle(d);
    titles.pop_back();
  });
  script.on(UserListDialog::kTemplateId, noteTitle);
  script.on(UserListDialog::kTemplateId, noteTitle);
  UserProfile erin;
  ASSERT_EQ(erin.setScreenName(u"erin"), S_OK);
  ProfileAction action = ProfileAction::None;
  EXPECT_EQ(showProfile(context(), ownerWindow(), erin, action), S_OK);
  EXPECT_EQ(script.dialogs, (std::vector<int>{453, 455, 455, 455}));
  EXPECT_EQ(titles, (std::vector<std::u16string>{u"Erin Walsh", u"People erin follows",
                                                 u"Followers of erin"}));
  EXPECT_TRUE(script.boxes.empty());
}

}  // namespace
}  // namespace user_views_test
