// SPDX-License-Identifier: GPL-3.0-or-later
// Mutes in the timeline list: muted statuses get no row and raise no alert, a change to the mutes
// redraws the rows at once from what the store holds, and alerts come only for the kinds chosen.
#include "Exe/timeline/MuteList.h"
#include "Platform/registry/StateStore.h"
#include "tests/Exe/views/timeline/TimelineListFixture.h"

namespace timeline_test {
namespace {

class TimelineMutesTest : public TimelineListTest {
 protected:
  void SetUp() override {
    TimelineListTest::SetUp();
    ASSERT_EQ(mutes.Load(u"demo"), S_OK);
    for (MuteKind kind : kMuteKinds) {
      for (const std::u16string& value : std::vector<std::u16string>(mutes.Values(kind))) {
        mutes.Remove(kind, value);
      }
    }
    list->setMuteList(&mutes);
    list->setAlertPlayer([this] {
      std::u16string body;
      registry::state::getString(registry::Root::CurrentUser, registry::state::kNotificationKey,
                                 registry::state::kNotificationBody, body,
                                 registry::state::kNotificationBodyChars);
      bodies.push_back(body);
      return S_OK;
    });
  }
  void TearDown() override {
    list->setMuteList(nullptr);
    TimelineListTest::TearDown();
  }
  bool shows(std::u16string_view text) const {
    for (int i = 0; i < list->ItemCount(); ++i) {
      if (list->RowEntry(static_cast<std::size_t>(i))->text() == text) return true;
    }
    return false;
  }
  // A check after every store was fetched once, so that only what comes next is news.
  void primeAndCheck(const std::function<void()>& meanwhile) {
    ASSERT_EQ(list->startCheck(), S_OK);
    ASSERT_TRUE(waitForWorkers());
    meanwhile();
    for (TimelineStore* store : {&tweets, &mentions, &received}) age(*store);
    ASSERT_EQ(list->startCheck(), S_OK);
    ASSERT_TRUE(waitForWorkers());
  }

  MuteList mutes;
  std::vector<std::u16string> bodies;
};

TEST_F(TimelineMutesTest, AMutedUserIsNeitherCountedNorAlerted) {
  settings.AlertTweets = 1;
  ASSERT_EQ(mutes.Add(MuteKind::User, u"bob"), S_OK);
  primeAndCheck([] {
    post("bob", "bob says hello");
    post("carol", "carol says hello");
  });
  EXPECT_EQ(bodies, (std::vector<std::u16string>{u"New in your timeline: 1"}));
}

TEST_F(TimelineMutesTest, AlertsComeOnlyForTheKindsChosen) {
  settings.AlertTweets = 0;
  settings.AlertMentions = 1;
  primeAndCheck([] { post("carol", "@demo are you coming?"); });
  // The mention is in the friends timeline too, which is not asked to alert.
  EXPECT_EQ(bodies, (std::vector<std::u16string>{u"New mentions: 1"}));
  EXPECT_EQ(list->lastAlertKind(), TimelineKind::Mentions);

  bodies.clear();
  settings.AlertMentions = 0;
  primeAndCheck([] { post("carol", "@demo still there?"); });
  EXPECT_TRUE(bodies.empty());
}

TEST_F(TimelineMutesTest, AMutedWordLeavesTheRowsAtOnceAndComesBackWithoutAFetch) {
  post("carol", "Lunch at the harbour, anyone?");
  post("erin", "A status about the weather");
  ASSERT_TRUE(load(tweets, true));
  ASSERT_TRUE(shows(u"Lunch at the harbour, anyone?"));
  const DateTime fetched = tweets.lastFetch();

  ASSERT_EQ(mutes.Add(MuteKind::Word, u"lunch"), S_OK);
  EXPECT_FALSE(shows(u"Lunch at the harbour, anyone?"));
  EXPECT_TRUE(shows(u"A status about the weather"));
  ASSERT_EQ(mutes.Remove(MuteKind::Word, u"lunch"), S_OK);
  // Back at once: the rows come from the store, and no fetch ran meanwhile.
  EXPECT_FALSE(list->workersRunning());
  EXPECT_TRUE(shows(u"Lunch at the harbour, anyone?"));
  EXPECT_EQ(tweets.lastFetch().value, fetched.value);

  // A fresh load with the mute in place draws no row of it either.
  ASSERT_EQ(mutes.Add(MuteKind::Word, u"LUNCH"), S_OK);
  ASSERT_TRUE(load(tweets, true));
  EXPECT_FALSE(shows(u"Lunch at the harbour, anyone?"));
  EXPECT_GT(list->ItemCount(), 0);
}

}  // namespace
}  // namespace timeline_test
