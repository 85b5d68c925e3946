// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a timeline: the rows stay while the shown timeline refreshes and new ones come in above
// the top row without moving it; the reading position and the unread count; older pages below the
// last row; the background check's alert against the reading position.
#include <memory>
#include <string>
#include <vector>

#include "Exe/views/ReadingPosition.h"
#include "Platform/ui/Controls.h"
#include "Shared/settings/SettingsKey.h"
#include "tests/Exe/views/timeline/TimelineListFixture.h"

namespace timeline_test {
namespace {

std::vector<std::shared_ptr<StatusItem>> rowsOf(const TimelineList& list) {
  std::vector<std::shared_ptr<StatusItem>> rows;
  for (int i = 0; i < list.ItemCount(); ++i)
    rows.push_back(list.RowEntry(static_cast<std::size_t>(i)));
  return rows;
}

TEST(ReadingPositionIds, DecimalIdsCompareAsNumbers) {
  const struct {
    const char16_t* id;
    const char16_t* than;
    bool newer;
  } cases[] = {
      {u"10", u"9", true},
      {u"9", u"10", false},
      {u"9007199254740993", u"9007199254740992", true},  // beyond a double's exact integers
      {u"007", u"7", false},
      {u"12", u"12", false},
      {u"12a", u"1", false},
      {u"", u"1", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsNewerId(c.id, c.than), c.newer)
        << text::toUtf8(c.id) << " " << text::toUtf8(c.than);
  }
}

class ReadingTest : public TimelineListTest {
 protected:
  int top() const { return ui::listview::topIndex(list->window()); }
  std::u16string notice() const { return ui::listview::notice(list->window()); }
};

// The friends timeline has shown its newest row; erin posts two statuses and the user refreshes.
// While the refresh is held, every row stays with a line saying it updates; then the two come in
// above the row at the top, which stays there, and count as unread until the user goes to the top.
TEST_F(ReadingTest, ARefreshKeepsTheRowsAndCountsWhatCameInAbove) {
  ASSERT_TRUE(load(tweets));
  ASSERT_EQ(list->ItemCount(), 20);
  EXPECT_EQ(list->unreadCount(TimelineKind::Tweets), 0);
  const auto before = rowsOf(*list);
  list->SelectItem(1);

  post("erin", "first of two while demo reads");
  post("erin", "second of two while demo reads");
  postFault("/statuses/friends_timeline.xml", "delay:1500");
  ASSERT_EQ(list->reload(), S_OK);
  ASSERT_TRUE(list->busy());
  EXPECT_EQ(rowsOf(*list), before);
  EXPECT_EQ(list->GetSelectedIndex(), 1);
  EXPECT_EQ(notice(), res::string(TimelineList::kUpdatingNotice));
  ASSERT_TRUE(waitForWorkers());

  ASSERT_EQ(list->ItemCount(), 22);
  EXPECT_EQ(list->RowEntry(2), before[0]);
  EXPECT_EQ(top(), 2);  // what was read stays where it was
  EXPECT_EQ(list->RowEntry(static_cast<std::size_t>(list->GetSelectedIndex())), before[1]);
  EXPECT_EQ(list->unreadCount(TimelineKind::Tweets), 2);
  EXPECT_TRUE(notice().empty());

  ui::testing::pressKey(list->window(), 0x24);  // Home
  EXPECT_EQ(top(), 0);
  EXPECT_EQ(list->unreadCount(TimelineKind::Tweets), 0);
}

// The user's own post is never unread, and "Mark all as read" clears what others wrote.
TEST_F(ReadingTest, OwnPostsAreNotUnreadAndMarkAllReadClearsTheRest) {
  ASSERT_TRUE(load(tweets));
  post("demo", "my own, read as I wrote it");
  post("erin", "someone else's");
  ASSERT_TRUE(load(tweets, true));
  EXPECT_EQ(list->unreadCount(TimelineKind::Tweets), 1);
  EXPECT_EQ(list->markAllRead(), S_OK);
  EXPECT_EQ(list->unreadCount(TimelineKind::Tweets), 0);
}

// A fresh list (a restart) opens at the reading position with the rows above it unread.
TEST_F(ReadingTest, AFreshListOpensAtTheReadingPosition) {
  ASSERT_TRUE(load(tweets));
  const std::u16string seen = list->RowEntry(0)->id();
  post("erin", "after the position, one");
  post("erin", "after the position, two");
  post("erin", "after the position, three");
  dropList();
  makeList(false);
  ASSERT_TRUE(load(tweets));
  ASSERT_EQ(list->RowEntry(3)->id(), seen);
  EXPECT_EQ(list->GetSelectedIndex(), 3);
  EXPECT_EQ(top(), 3);
  EXPECT_EQ(list->unreadCount(TimelineKind::Tweets), 3);
}

// Down on the last of 20 rows brings the next 20 older statuses below, kept in the saved answer
// as well, and selects the first of them; once the server has no older ones, Down goes round.
TEST_F(ReadingTest, DownOnTheLastRowBringsOlderPagesUntilTheEndThenWraps) {
  settings.WrapList = 1;
  ASSERT_TRUE(load(tweets));
  ASSERT_EQ(list->ItemCount(), 20);
  const std::u16string oldest = list->RowEntry(19)->id();
  list->SelectItem(19);
  ui::testing::pressKey(list->window(), VK_DOWN);
  ASSERT_TRUE(waitForWorkers());
  ASSERT_EQ(list->ItemCount(), 40);
  EXPECT_EQ(list->GetSelectedIndex(), 20);
  for (int i = 1; i < 40; ++i) {
    EXPECT_TRUE(IsNewerId(list->RowEntry(i - 1)->id(), list->RowEntry(i)->id())) << i;
  }
  EXPECT_TRUE(IsNewerId(oldest, list->RowEntry(20)->id()));
  TimelineStore saved(TimelineKind::Tweets, &client);
  ASSERT_EQ(saved.parseFile(tweets.cacheFilePath()), S_OK);
  EXPECT_EQ(saved.count(), 40u);

  for (int pages = 0; !tweets.olderExhausted() && pages < 50; ++pages) {
    list->SelectItem(list->ItemCount() - 1);
    ui::testing::pressKey(list->window(), VK_DOWN);
    ASSERT_TRUE(waitForWorkers());
  }
  ASSERT_TRUE(tweets.olderExhausted());
  const int all = list->ItemCount();
  list->SelectItem(all - 1);
  ui::testing::pressKey(list->window(), VK_DOWN);
  EXPECT_FALSE(list->busy());
  EXPECT_EQ(list->GetSelectedIndex(), 0);
  EXPECT_EQ(list->ItemCount(), all);
}

// The check alerts only what is newer than the reading position: a position the user already
// moved past the new mentions (read elsewhere) leaves nothing to alert.
TEST_F(ReadingTest, TheCheckAlertsOnlyWhatIsNewerThanTheReadingPosition) {
  for (const bool readAlready : {false, true}) {
    SCOPED_TRACE(readAlready);
    dropList();
    makeList();
    for (TimelineStore* store : {&tweets, &mentions, &received})
      ASSERT_EQ(store->fetch(true), S_OK);
    post("erin", "@demo a mention to alert or not");
    if (readAlready) {
      TimelineStore fresh(TimelineKind::Mentions, &client);
      ASSERT_EQ(fresh.fetch(true), S_OK);
      RegistryKey key;
      ASSERT_EQ(key.create(registry::Root::CurrentUser,
                           std::u16string(kSettingsKey) + u"\\Reading\\demo"),
                S_OK);
      ASSERT_EQ(key.writeString(u"Mentions", fresh.entryAt(0)->id()), S_OK);
    }
    age(mentions);
    ASSERT_EQ(list->startCheck(), S_OK);
    ASSERT_TRUE(waitForWorkers());
    EXPECT_EQ(alerts.load(), readAlready ? 0 : 1);
  }
}

}  // namespace
}  // namespace timeline_test
