// SPDX-License-Identifier: GPL-3.0-or-later
// The conversation of a status against the real local service: the thread in order, the opened
// status selected, and a row of it opening the status view.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Exe/timeline/StatusItem.h"
#include "Exe/views/ConversationDialog.h"
#include "Exe/views/StatusView.h"
#include "Platform/res/Resources.h"
#include "Platform/ui/Controls.h"
#include "tests/Exe/views/users/UserViewsFixture.h"

namespace user_views_test {
namespace {

class ConversationDialogTest : public UserViewsTest {
 protected:
  Script script;
};

// The middle of the seeded thread of five, as a timeline row holds it.
std::shared_ptr<StatusItem> middleOfTheThread() {
  auto status = std::make_shared<StatusItem>();
  status->setId(u"28999999999999002");
  status->setInReplyToId(u"28999999999999001");
  status->setScreenName(u"carol");
  return status;
}

TEST_F(ConversationDialogTest, ShowsTheThreadUpToTheOpenedStatusWithItSelected) {
  ConversationDialog dialog(context(), middleOfTheThread());
  std::vector<std::u16string> ids;
  std::u16string title;
  int selected = -1;
  std::vector<int> opened;
  script.on(ConversationDialog::kTemplateId, [&](WindowHandle d) {
    title = ui::text(d);
    ASSERT_TRUE(waitForLoad(dialog.list()));
    for (int i = 0; i < dialog.list().ItemCount(); ++i) {
      ids.push_back(dialog.list().RowEntry(static_cast<std::size_t>(i))->id());
    }
    selected = dialog.list().GetSelectedIndex();
    ui::testing::pressKey(dialog.list().window(), VK_RETURN);  // opens the selected row
    ui::testing::pressKey(d, VK_ESCAPE);
  });
  script.on(StatusView::kTemplateId, [&](WindowHandle view) {
    opened.push_back(StatusView::kTemplateId);
    ui::testing::pressKey(view, VK_ESCAPE);
  });
  EXPECT_EQ(dialog.Run(ownerWindow()), IDCANCEL);
  EXPECT_EQ(title, res::string(ConversationDialog::kTitleString));
  // The older interface has no threads: the replies are followed upward from the opened status.
  EXPECT_EQ(ids, (std::vector<std::u16string>{u"28999999999999000", u"28999999999999001",
                                              u"28999999999999002"}));
  EXPECT_EQ(selected, 2);
  EXPECT_EQ(opened, std::vector<int>{StatusView::kTemplateId});
}

}  // namespace
}  // namespace user_views_test
