// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Exe/timeline/MuteFilter.h"
#include "Exe/timeline/StatusItem.h"
#include "Exe/timeline/TimelineStore.h"
#include "Platform/base/Text.h"
#include "tests/Exe/timeline/parser/ParserTestSupport.h"

namespace {

std::shared_ptr<StatusItem> status(const char16_t* author, std::u16string text,
                                   std::u16string source = u"web", std::u16string retweetOf = u"") {
  auto item = std::make_shared<StatusItem>();
  item->setScreenName(author);
  item->setText(std::move(text));
  item->setSource(std::move(source));
  item->setRetweetOf(std::move(retweetOf));
  return item;
}

MuteFilter filterOf(MuteKind kind, std::u16string value) {
  MuteFilter::Values values;
  values[static_cast<int>(kind)].push_back(std::move(value));
  return MuteFilter(values, u"alice");
}

struct Case {
  const char* what;
  MuteKind kind;
  std::u16string mute;
  std::shared_ptr<StatusItem> status;
  bool muted;
};

TEST(MuteFilter, MatchesEachKindAsUsersExpect) {
  const Case cases[] = {
      {"a user in any letter case", MuteKind::User, u"Bob", status(u"bob", u"hi"), true},
      {"another user", MuteKind::User, u"bob", status(u"carol", u"hi"), false},
      {"a retweet the server sends whole", MuteKind::User, u"bob",
       status(u"carol", u"RT @bob: lunch", u"web", u"bob"), true},
      {"a retweet written as text", MuteKind::User, u"bob",
       status(u"carol", u"RT @bob: hello there"), true},
      {"a mention is no retweet", MuteKind::User, u"bob", status(u"carol", u"@bob hello"), false},
      {"a word whatever its case", MuteKind::Word, u"lunch", status(u"bob", u"Lunch at noon?"),
       true},
      {"a word whatever its accents", MuteKind::Word, u"cafe", status(u"bob", u"Un CAFÉ, merci"),
       true},
      {"an accented mute on plain text", MuteKind::Word, u"café", status(u"bob", u"cafe time"),
       true},
      {"only whole words", MuteKind::Word, u"lunch", status(u"bob", u"lunchbox for sale"), false},
      {"a word written as a tag", MuteKind::Word, u"lunch", status(u"bob", u"#lunch now"), true},
      {"a phrase as whole words in order", MuteKind::Word, u"new phone",
       status(u"bob", u"My NEW, phone!"), true},
      {"a phrase's words apart", MuteKind::Word, u"new phone",
       status(u"bob", u"new cases for my phone"), false},
      {"a tag", MuteKind::Hashtag, u"#Spoilers", status(u"bob", u"big #spoilers here"), true},
      {"a tag's word without the #", MuteKind::Hashtag, u"spoilers",
       status(u"bob", u"no spoilers here"), false},
      {"a program", MuteKind::Program, u"autoposter", status(u"bob", u"hi", u"AutoPoster"), true},
      {"the user's own status", MuteKind::Word, u"lunch", status(u"ALICE", u"lunch?"), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(filterOf(c.kind, c.mute).Mutes(*c.status), c.muted) << c.what;
  }
}

TEST(MuteFilter, TimelinesThatAreNeverOrPartlyFiltered) {
  const MuteFilter filter = filterOf(MuteKind::User, u"bob");
  const auto held = status(u"bob", u"hello");
  const StatusItem& bobs = *held;
  EXPECT_TRUE(mutedIn(filter, bobs, TimelineKind::Tweets, u""));
  EXPECT_TRUE(mutedIn(filter, bobs, TimelineKind::Mentions, u""));
  EXPECT_FALSE(mutedIn(filter, bobs, TimelineKind::DMReceived, u""));
  EXPECT_FALSE(mutedIn(filter, bobs, TimelineKind::DMSent, u""));
  // Bob's own timeline, opened by name, shows him; another user's hides his retweets still.
  EXPECT_FALSE(mutedIn(filter, bobs, TimelineKind::UserTimeline, u"bob"));
  EXPECT_TRUE(mutedIn(filter, *status(u"carol", u"x", u"web", u"bob"), TimelineKind::UserTimeline,
                      u"carol"));
}

// The retweeted status's author comes from the answer itself, not from the retweet's text.
TEST(MuteFilter, TheStoreKeepsTheRetweetedAuthor) {
  TimelineStore store(TimelineKind::Tweets);
  ASSERT_EQ(parsertest::parse(store, parsertest::readFixture("real/home_timeline-retweet.xml")),
            S_OK);
  int retweets = 0;
  for (std::size_t i = 0; i < store.count(); ++i) {
    const auto entry = store.entryAt(i);
    if (entry->retweetOf().empty()) continue;
    ++retweets;
    EXPECT_NE(entry->retweetOf(), entry->screenName());
    EXPECT_TRUE(filterOf(MuteKind::User, entry->retweetOf()).Mutes(*entry));
  }
  EXPECT_GT(retweets, 0);
}

}  // namespace
