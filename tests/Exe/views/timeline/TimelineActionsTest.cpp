// SPDX-License-Identifier: GPL-3.0-or-later
// What the keys and a tap on a row of the timeline list do.
#include "tests/Exe/views/timeline/TimelineListFixture.h"

namespace timeline_test {
namespace {

// In a key-down message, bit 30 of the data is set when the key was already down, which marks an
// auto-repeat.
constexpr LParam kRepeat = LParam{1} << 30;

TEST_F(TimelineListTest, ArrowKeysReplyRetweetAndWrap) {
  ASSERT_TRUE(loadToTheEnd(tweets));
  const int last = list->ItemCount() - 1;
  ASSERT_GE(last, 1);
  const std::u16string name = list->RowEntry(0)->screenName();
  const std::u16string id = list->RowEntry(0)->id();

  EXPECT_EQ(list->KeyDown(VK_LEFT, 0), S_OK);
  EXPECT_EQ(list->KeyDown(VK_RIGHT, 0), S_OK);
  EXPECT_EQ(list->KeyDown(VK_LEFT, kRepeat), E_FAIL);  // a held key never acts
  EXPECT_EQ(list->KeyDown(VK_RETURN, 0), E_FAIL);
  EXPECT_EQ(host->calls, (std::vector<std::u16string>{u"compose @" + name + u"  " + id,
                                                      u"retweet " + name + u" " + id}));

  struct Case {
    const char* name;
    std::int32_t wrap;
    int from;
    int key;
    LParam data;
    HRESULT result;
    int selected;
  } cases[] = {
      {"up on the first", 1, 0, VK_UP, 0, S_OK, last},
      {"down on the last", 1, last, VK_DOWN, 0, S_OK, 0},
      {"down in the middle", 1, 0, VK_DOWN, 0, E_FAIL, 0},
      {"held up on the first", 1, 0, VK_UP, kRepeat, E_FAIL, 0},
      {"no wrapping", 0, 0, VK_UP, 0, E_FAIL, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    settings.WrapList = c.wrap;
    list->SelectItem(c.from);
    EXPECT_EQ(list->KeyDown(c.key, c.data), c.result);
    EXPECT_EQ(list->GetSelectedIndex(), c.selected);
  }
  settings.WrapList = 1;
}

// Through the window layer's key events: a held Down runs to the last row and stays there, and
// only a fresh press wraps round; a held Left replies once.
TEST_F(TimelineListTest, HeldArrowKeysStopAtTheEndsAndActOnce) {
  ASSERT_TRUE(loadToTheEnd(tweets));
  const int last = list->ItemCount() - 1;
  ASSERT_GE(last, 4);
  settings.WrapList = 1;
  list->SelectItem(0);
  ui::testing::holdKey(list->window(), VK_DOWN, last + 5);
  EXPECT_EQ(list->GetSelectedIndex(), last);
  ui::testing::pressKey(list->window(), VK_DOWN);
  EXPECT_EQ(list->GetSelectedIndex(), 0);
  ui::testing::holdKey(list->window(), VK_UP, 3);  // wraps on the press, then moves up
  EXPECT_EQ(list->GetSelectedIndex(), last - 3);

  ui::testing::holdKey(list->window(), VK_LEFT, 3);
  EXPECT_EQ(host->calls.size(), 1u);
}

TEST_F(TimelineListTest, InDirectMessagesLeftWritesAMessageAndRightIsLeftToTheList) {
  ASSERT_TRUE(load(received));
  ASSERT_GT(list->ItemCount(), 0);
  const std::u16string sender = list->RowEntry(0)->screenName();
  EXPECT_EQ(list->KeyDown(VK_LEFT, 0), S_OK);
  EXPECT_EQ(list->KeyDown(VK_RIGHT, 0), E_UNEXPECTED);
  // Unlike the left key, an explicit Reply goes through Compose even for a direct message, and
  // without a reply id, which the host records as "-".
  EXPECT_EQ(list->ActOnStatus(list->RowEntry(0).get(), StatusAction::Reply), S_OK);
  EXPECT_EQ(host->calls,
            (std::vector<std::u16string>{u"direct " + sender, u"compose @" + sender + u"  -"}));
}

TEST_F(TimelineListTest, StatusDeletedInTheStatusViewLeavesTheList) {
  ASSERT_TRUE(load(tweets));
  const int count = list->ItemCount();
  // Both entries are held here so that they can still be compared and read once the rows have
  // moved: row 2 must become row 1.
  const std::shared_ptr<StatusItem> deleted = list->RowEntry(1);
  const std::shared_ptr<StatusItem> below = list->RowEntry(2);
  host->statusViewAnswer = StatusAction::Deleted;
  EXPECT_EQ(list->ActivateRow(1), S_OK);
  EXPECT_EQ(list->ItemCount(), count - 1);
  EXPECT_EQ(list->RowEntry(1), below);
  EXPECT_EQ(list->GetSelectedIndex(), 1);
  EXPECT_TRUE(deleted->hidden());

  host->statusViewAnswer = StatusAction::Retweet;
  EXPECT_EQ(list->ActivateRow(0), S_OK);
  // ShowStatus adds nothing to the record, so the one call comes from acting on the Retweet
  // answer.
  EXPECT_EQ(host->calls.size(), 1u);
  EXPECT_EQ(list->ActivateRow(count + 5), E_INVALIDARG);

  // Rows the host clears itself no longer name their entries.
  list->ClearItems(u"");
  EXPECT_EQ(list->RowEntry(0), nullptr);
  EXPECT_EQ(list->ActivateRow(0), E_INVALIDARG);
}

}  // namespace
}  // namespace timeline_test
