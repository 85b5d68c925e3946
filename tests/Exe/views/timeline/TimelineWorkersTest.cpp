// SPDX-License-Identifier: GPL-3.0-or-later
// Loads and background checks of the timeline list against the local service.
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "Exe/timeline/DateTexts.h"
#include "Exe/timeline/DateTime.h"
#include "Platform/registry/StateStore.h"
#include "Platform/ui/Controls.h"
#include "tests/Exe/views/timeline/TimelineListFixture.h"

namespace timeline_test {
namespace {

TEST_F(TimelineListTest, LoadFillsOneRowPerEntryAndArmsTheRefresh) {
  ASSERT_TRUE(load(tweets));
  ASSERT_GT(tweets.count(), 0u);
  ASSERT_EQ(list->ItemCount(), static_cast<int>(tweets.count()));
  for (std::size_t i = 0; i < tweets.count(); ++i) {
    EXPECT_EQ(list->RowEntry(i), tweets.entryAt(i)) << i;
    EXPECT_EQ(list->GetItemRecord(static_cast<int>(i)),
              reinterpret_cast<LParam>(tweets.entryAt(i).get()));
  }
  EXPECT_EQ(list->GetSelectedIndex(), 0);
  EXPECT_EQ(list->displayedKind(), TimelineKind::Tweets);
  EXPECT_EQ(host->armCalls(), (std::vector<std::int32_t>{0, 1}));
  EXPECT_EQ(host->loadsEnded, 1);
  EXPECT_TRUE(messages.empty());
  // The avatar worker ran after the load and cached the demo users' pictures.
  bool cached = false;
  for (std::size_t i = 0; i < tweets.count(); ++i) {
    const std::u16string path = tweets.entryAt(i)->avatarPath();
    cached = cached || (!path.empty() && std::filesystem::exists(text::toUtf8(path)));
  }
  EXPECT_TRUE(cached);
}

// A screen reader asks the list's host for a row's words, as the window layer does.
TEST_F(TimelineListTest, ARowReadsItsAuthorAgeAndText) {
  ASSERT_TRUE(load(tweets));
  ASSERT_GT(tweets.count(), 1u);
  const std::shared_ptr<StatusItem> entry = tweets.entryAt(1);
  ListTextRequest request;
  request.header = NotifyHeader{list->window(), kListControlId, LVN_GETACCESSIBLETEXT};
  request.item = 1;
  ui::sendMessage(ui::parentOf(list->window()), WM_NOTIFY, kListControlId,
                  reinterpret_cast<LParam>(&request));
  EXPECT_EQ(request.text,
            entry->name() + u", " + ageText(entry->createdAt()) + u", " + entry->text());
}

// "n min ago" changed only when a row happened to be redrawn: the loaded list now redraws its
// rows every minute, so that their ages move on.
TEST_F(TimelineListTest, ALoadedListRedrawsItsAgesEveryMinute) {
  ASSERT_TRUE(load(tweets));
  EXPECT_TRUE(ui::killTimer(list->window(), OwnerDrawList::kRedrawTimer));
}

TEST_F(TimelineListTest, BusyBlocksASecondStartAndACheck) {
  postFault("/statuses/friends_timeline.xml", "delay:800");
  ASSERT_EQ(list->startLoad(&tweets, false, false), S_OK);
  EXPECT_TRUE(list->busy());
  // A second start while the first fetch runs does nothing, not even change the shown store.
  EXPECT_EQ(list->startLoad(&mentions, true, false), S_OK);
  EXPECT_EQ(list->displayedKind(), TimelineKind::Tweets);
  EXPECT_EQ(list->startCheck(), S_OK);
  EXPECT_FALSE(list->checking());
  ASSERT_TRUE(waitForWorkers());
  EXPECT_EQ(host->loadsEnded, 1);
  EXPECT_FALSE(mentions.lastFetch().valid());
}

TEST_F(TimelineListTest, StartWithoutAStoreFailsAndFreesBusy) {
  EXPECT_EQ(list->startLoad(nullptr, false, false), E_OUTOFMEMORY);
  EXPECT_FALSE(list->busy());
  EXPECT_EQ(list->reload(), E_OUTOFMEMORY);  // nothing displayed yet
  settings.Refresh = 0;
  EXPECT_EQ(list->startCheck(), S_OK);
  EXPECT_FALSE(list->checking());
}

TEST_F(TimelineListTest, CheckStillRunningRefusesASecond) {
  // The alert holds the check between its fetches, when busy is free again.
  std::atomic<bool> inAlert{false};
  std::atomic<bool> release{false};
  list->setAlertPlayer([&] {
    inAlert.store(true);
    while (!release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return S_OK;
  });
  // Every store held, and a new mention by someone else: the check alerts.
  for (TimelineStore* store : {&tweets, &mentions, &received}) ASSERT_EQ(store->fetch(true), S_OK);
  post("erin", "@demo holding the check in its alert");
  age(mentions);
  ASSERT_EQ(list->startCheck(), S_OK);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!inAlert.load() && std::chrono::steady_clock::now() < end) ui::testing::processEvents();
  ASSERT_TRUE(inAlert.load());
  EXPECT_TRUE(list->checking());
  EXPECT_FALSE(list->busy());
  EXPECT_EQ(list->startCheck(), E_FAIL);
  release.store(true);
  ASSERT_TRUE(waitForWorkers());
  EXPECT_FALSE(list->checking());
  EXPECT_EQ(list->startCheck(), S_OK);
}

// A check after new mentions arrived: the alert plays either way; only a shown Mentions list is
// reloaded, silently and without asking the service again.
TEST_F(TimelineListTest, CheckWithNewMentionsAlertsAndReloadsOnlyTheShownMentions) {
  for (TimelineStore* shown : {&tweets, &mentions}) {
    SCOPED_TRACE(static_cast<int>(shown->kind()));
    dropList();
    clearFaults();
    makeList();
    // Every store held and recently fetched, so only what is made due is asked for.
    for (TimelineStore* store : {&tweets, &mentions, &received}) {
      store->empty(true);
      ASSERT_EQ(store->fetch(true), S_OK);
    }
    ASSERT_TRUE(load(*shown));
    const int loadsBefore = host->loadsEnded;
    host->forgetArmCalls();

    post("erin", "@demo two new mentions, the first");
    post("erin", "@demo two new mentions, the second");
    age(mentions);
    age(received);
    postFault("/statuses/mentions.xml", "delay:300");
    ASSERT_EQ(list->startCheck(), S_OK);
    EXPECT_TRUE(list->checking());
    ASSERT_TRUE(waitForWorkers());

    EXPECT_EQ(alerts.load(), 1);
    EXPECT_TRUE(messages.empty());
    if (shown == &mentions) {
      EXPECT_EQ(host->loadsEnded, loadsBefore + 1);
      EXPECT_EQ(list->RowEntry(0), mentions.entryAt(0));
      EXPECT_EQ(list->RowEntry(0)->text(), u"@demo two new mentions, the second");
      EXPECT_EQ(host->armCalls(), (std::vector<std::int32_t>{0, 0, 1}));
    } else {
      EXPECT_EQ(mentions.parsedCount(), 2);
      EXPECT_EQ(host->loadsEnded, loadsBefore);
      EXPECT_EQ(list->ItemCount(), static_cast<int>(tweets.count()));
      EXPECT_EQ(host->armCalls(), (std::vector<std::int32_t>{0, 1}));
    }
  }
}

// The first check after a sign-in finds what was there before, and the user's own posts are
// nothing new to them: measured, the first check alerted "New mentions: 17", and one status of
// someone else's beside two of the user's own alerted "New in your timeline: 3".
TEST_F(TimelineListTest, ACheckAlertsOnlyWhatOthersPostedSinceTheLastFetch) {
  settings.AlertTweets = 1;  // the friends timeline alerts only when asked to
  std::vector<std::u16string> bodies;
  list->setAlertPlayer([&] {
    std::u16string body;
    registry::state::getString(registry::Root::CurrentUser, registry::state::kNotificationKey,
                               registry::state::kNotificationBody, body,
                               registry::state::kNotificationBodyChars);
    bodies.push_back(body);
    return S_OK;
  });
  ASSERT_EQ(list->startCheck(), S_OK);
  ASSERT_TRUE(waitForWorkers());
  EXPECT_TRUE(bodies.empty()) << "the first fetch of each store is no news";

  post("erin", "one of someone else's");
  post("demo", "one of my own");
  post("demo", "another of my own");
  for (TimelineStore* store : {&tweets, &mentions, &received}) age(*store);
  ASSERT_EQ(list->startCheck(), S_OK);
  ASSERT_TRUE(waitForWorkers());
  EXPECT_EQ(bodies, (std::vector<std::u16string>{u"New in your timeline: 1"}));
}

TEST_F(TimelineListTest, CheckWithoutSoundsOrWithLarAsksLess) {
  settings.Sounds = 0;
  settings.LAR = 1;
  ASSERT_EQ(list->startCheck(), S_OK);
  ASSERT_TRUE(waitForWorkers());
  EXPECT_EQ(alerts.load(), 0);
  EXPECT_FALSE(tweets.lastFetch().valid());  // never asked for with LAR
  EXPECT_TRUE(mentions.lastFetch().valid());
  EXPECT_TRUE(received.lastFetch().valid());
}

TEST_F(TimelineListTest, RefusedCredentialsInTheBackgroundLeaveTheRefreshOff) {
  ASSERT_EQ(client.setCredentials(u"demo", u"not-the-password"), S_OK);
  ASSERT_EQ(list->startCheck(), S_OK);
  ASSERT_TRUE(waitForWorkers());
  EXPECT_EQ(client.authenticationFailed(), 1);
  EXPECT_EQ(alerts.load(), 0);
  EXPECT_EQ(host->armCalls(), (std::vector<std::int32_t>{0}));
  EXPECT_TRUE(messages.empty());
}

// Which failed foreground loads tell the user.
TEST_F(TimelineListTest, FailedLoadShowsTheFailureUnlessSilentOrRefused) {
  struct Case {
    const char* name;
    bool silent;
    bool wrongPassword;
    bool message;
  } cases[] = {
      {"service error", false, false, true},
      {"silent", true, false, false},
      {"refused credentials", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    dropList();
    clearFaults();
    makeList();
    if (c.wrongPassword) {
      ASSERT_EQ(client.setCredentials(u"demo", u"wrong"), S_OK);
    } else {
      postFault("/statuses/friends_timeline.xml", "status:503");
    }
    ASSERT_EQ(list->startLoad(&tweets, false, c.silent), S_OK);
    ASSERT_TRUE(waitForWorkers());
    EXPECT_EQ(list->ItemCount(), 0);
    EXPECT_FALSE(list->busy());
    EXPECT_EQ(host->loadsEnded, 1);
    EXPECT_EQ(host->armCalls(), (std::vector<std::int32_t>{0}));
    if (c.message) {
      ASSERT_EQ(messages.size(), 1u);
      EXPECT_EQ(messages[0], res::string(TimelineList::kLoadFailedText));
    } else {
      EXPECT_TRUE(messages.empty());
    }
  }
}

// A failed refresh of a view that held entries looked like "nothing new", and a broken reload of
// favorites emptied the list.
TEST_F(TimelineListTest, AFailedRefreshKeepsTheRowsAndSaysSoAboveThem) {
  const auto notice = [&] { return ui::listview::notice(list->window()); };
  const auto failedAt = [&](int reason, const TimelineStore& store) {
    return text::formatted(res::string(TimelineList::kNoticeWithTime),
                           {res::string(reason), localTimeOfDayText(store.lastFetch())});
  };
  TimelineStore favorites{TimelineKind::Favorites, &client};
  ASSERT_TRUE(load(favorites));
  const int favoriteRows = list->ItemCount();
  ASSERT_GT(favoriteRows, 0);
  postFault("/favorites.xml", "malformed");
  ASSERT_TRUE(load(favorites, true));
  EXPECT_EQ(list->ItemCount(), favoriteRows);
  EXPECT_EQ(notice(), failedAt(TimelineList::kUnreadableNotice, favorites));
  // An answer over the size limit: the same rows, the line says why, and no box on top.
  messages.clear();
  postFault("/favorites.xml", "oversize");
  ASSERT_TRUE(load(favorites, true));
  EXPECT_EQ(list->ItemCount(), favoriteRows);
  EXPECT_EQ(notice(), failedAt(TimelineList::kTooLargeNotice, favorites));
  EXPECT_TRUE(messages.empty());

  ASSERT_TRUE(load(tweets));
  EXPECT_EQ(notice(), u"") << "the shown store's own state";
  const int rows = list->ItemCount();
  messages.clear();
  postFault("/statuses/friends_timeline.xml", "status:503");
  ASSERT_TRUE(load(tweets, true));
  EXPECT_EQ(list->ItemCount(), rows);
  EXPECT_TRUE(messages.empty()) << "no message box while entries are shown";
  EXPECT_EQ(notice(), failedAt(TimelineList::kServerErrorNotice, tweets));

  // The background check stays silent but keeps the line current.
  postFault("/statuses/friends_timeline.xml", "drop");
  age(tweets);
  ASSERT_EQ(list->startCheck(), S_OK);
  ASSERT_TRUE(waitForWorkers());
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(notice(), failedAt(TimelineList::kUnreachableNotice, tweets));

  clearFaults();
  ASSERT_TRUE(load(tweets, true));
  EXPECT_EQ(notice(), u"");
  EXPECT_EQ(list->ItemCount(), rows);
}

TEST_F(TimelineListTest, ReloadKeepsTheSelectedEntryUnlessReset) {
  ASSERT_TRUE(load(tweets));
  list->SelectItem(3);
  const StatusItem* chosen = list->RowEntry(3).get();
  post("alice", "a status merged in front of the selected one");
  ASSERT_EQ(list->reload(), S_OK);
  ASSERT_TRUE(waitForWorkers());
  ASSERT_EQ(list->RowEntry(0)->text(), u"a status merged in front of the selected one");
  EXPECT_EQ(list->GetSelectedIndex(), 4);
  EXPECT_EQ(list->RowEntry(4).get(), chosen);

  list->setResetSelection();
  ASSERT_EQ(list->reload(), S_OK);
  ASSERT_TRUE(waitForWorkers());
  EXPECT_EQ(list->GetSelectedIndex(), 0);
}

// The list's erase of its background, painted onto a surface.
std::vector<Colour> paintEmptyList(TimelineList& list) {
  const Rect area = ui::clientRect(list.window());
  ui::ImageSurface surface(area.width(), 60, rgb(1, 2, 3));
  ui::sendMessage(list.window(), WM_ERASEBKGND, reinterpret_cast<WParam>(&surface.dc()), 0);
  std::vector<Colour> pixels;
  for (int y = 0; y < 60; ++y) {
    for (int x = 0; x < area.width(); ++x) pixels.push_back(surface.pixel(x, y));
  }
  return pixels;
}

TEST_F(TimelineListTest, StoreWithEveryEntryHiddenEndsAsAnEmptyList) {
  ASSERT_TRUE(load(tweets));
  for (std::size_t i = 0; i < tweets.count(); ++i) tweets.entryAt(i)->setHidden(true);
  ASSERT_TRUE(load(tweets));  // fetched moments ago: the held entries, no request
  EXPECT_EQ(list->ItemCount(), 0);
  const std::vector<Colour> shown = paintEmptyList(*list);
  list->SetEmptyText(res::string(TimelineList::kEmptyText));
  EXPECT_EQ(shown, paintEmptyList(*list));
  list->SetEmptyText(res::string(TimelineList::kLoadingText));
  EXPECT_NE(shown, paintEmptyList(*list));
}

// The check replaces the shown store's entries while the rows are drawn and the avatar worker
// visits them; the rows keep the entries they show until the quiet reload swaps them.
TEST_F(TimelineListTest, CheckReplacingTheShownStoreWhileRowsAreDrawn) {
  ASSERT_TRUE(load(mentions));
  std::vector<std::shared_ptr<StatusItem>> before;
  for (int i = 0; i < list->ItemCount(); ++i) before.push_back(list->RowEntry(i));
  mentions.setLastFetch(DateTime{});  // the next fetch replaces every entry
  postFault("/statuses/mentions.xml", "delay:200");
  ASSERT_EQ(list->startCheck(), S_OK);
  const int rowHeight = ui::listview::rowHeight(list->window());
  ui::ImageSurface surface(ui::clientRect(list->window()).width(), rowHeight, 0);
  int drawn = 0;
  while (list->workersRunning()) {
    for (int row = 0; row < list->ItemCount(); ++row) {
      DrawItemRecord record;
      record.controlId = kListControlId;
      record.itemId = row;
      record.dc = &surface.dc();
      ui::listview::itemRect(list->window(), row, ui::listview::LVIR_BOUNDS, record.rect);
      record.rect.bottom -= record.rect.top;
      record.rect.top = 0;
      if (SUCCEEDED(list->DrawItem(record))) ++drawn;
    }
    ui::testing::processEvents();
  }
  EXPECT_GT(drawn, 0);
  ASSERT_TRUE(waitForWorkers());
  ASSERT_EQ(list->ItemCount(), static_cast<int>(mentions.count()));
  EXPECT_NE(list->RowEntry(0), before.front());  // the reload shows the new entries
  EXPECT_EQ(list->RowEntry(0)->id(), before.front()->id());
  EXPECT_EQ(host->loadsEnded, 2);
}

}  // namespace
}  // namespace timeline_test
