// SPDX-License-Identifier: GPL-3.0-or-later
// Every saved answer of a real service or peer server, read by the handler of its kind, gives the
// fields a person sees in a row or a profile.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Exe/timeline/TimelineStore.h"
#include "Exe/timeline/UserList.h"
#include "Exe/timeline/UserProfile.h"
#include "ParserTestSupport.h"
#include "Platform/base/Text.h"

namespace {

using parsertest::dateText;
using parsertest::utf8;

// The values expected of one entry after decoding, so entities in the answer appear here as plain
// characters. The views point at string literals and stay valid for the whole run.
struct Row {
  std::u16string_view id;
  std::u16string_view screenName;
  std::u16string_view name;
  std::u16string_view text;
  // Empty where the answer names no source, as in friends_timeline-2.xml.
  std::u16string_view source;
  // False also stands for an answer without the element.
  bool favorited;
  const char* createdAt;  // UTC
};

// One saved file, the kind of store that reads it, and what must come out. Only chosen rows are
// spelled out in full. The test checks the remaining entries just for the fields that none may
// lack.
struct TimelineAnswer {
  const char* file;
  TimelineKind kind;
  std::size_t count;
  // Must be given whenever the file holds entries: without it the test expects sinceId to be
  // unset.
  std::optional<Row> first;
  // Left empty when the file has a single entry, since first already covers it.
  std::optional<Row> last;
  // Counts from zero, must be below count, and is read only when pick is set.
  std::size_t pickIndex = 0;  // a further row worth a look
  std::optional<Row> pick = std::nullopt;
};

// Shared by the profile and user list checks below, because every peer user in them has this one
// picture.
constexpr std::u16string_view kPeerAvatar =
    u"http://127.0.0.1:8080/theme/neo-quitter/default-avatar-stream.png";

// The peer rows have names because several answers contain the same notice. This one is the newest
// entry both of the full timeline and of the one asked for since id 9.
const Row kPeer14{u"14", u"carol", u"Carol Example",     u"Last notice from carol for today",
                  u"",   false,    "2026-12-22 01:30:28"};
// The oldest notice of the peer timeline, written by the server itself. Its source "activity" is
// what the test of marked notices further down relies on.
const Row kPeer1{u"1",
                 u"alice",
                 u"Alice Example",
                 u"Alice Example (http://127.0.0.1:8080/alice) started following Bob Example "
                 u"(http://127.0.0.1:8080/bob).",
                 u"activity",
                 false,
                 "2026-12-22 01:30:12"};
// Not a favorite here. The answer to favorites_create holds the same notice with the flag set, so
// that table entry spells out a row of its own.
const Row kPeer9{
    u"9",   u"carol", u"Carol Example",     u"@alice have you seen http://example.org/a.html yet?",
    u"web", false,    "2026-12-22 01:30:21"};
// The text shows that decoding happens and that nothing more is done: "&" and "<" come out as
// characters, and "<b>" stays in the text instead of being stripped as markup.
const Row kPeer8{
    u"8", u"bob", u"Bob Example",       u"Maths & markup: 1 < 2 and 3 > 2 & <b>not bold</b>",
    u"",  true,   "2026-12-22 01:30:20"};
const Row kPeer6{u"6", u"bob", u"Bob Example",       u"@alice are you coming to lunch today?",
                 u"",  false,  "2026-12-22 01:30:17"};
// The entry belongs to alice although the text is bob's. Taking the user from the retweeted status
// would give the wrong name here.
const Row kPeerRetweet{
    u"24",  u"alice", u"Alice Example",     u"RT @bob Hello from bob, first notice of the day",
    u"api", false,    "2026-12-22 01:31:23"};
// "<a>" is part of what the user typed and must survive as text.
const Row kPeerReply{u"19",      u"alice", u"Alice Example",     u"@carol yes, <a> & more",
                     u"quorbit", false,    "2026-12-22 01:31:20"};

// Entries keep the order of the answer, newest first. Take peer/friends_timeline-count20.xml: 14
// entries with the ids 14 down to 1, so index 0 is kPeer14, index 13 is kPeer1, and the pick at
// index 6 has id 14 - 6 = 8, which is kPeer8. The answer since id 9 then holds 14 - 9 = 5 entries
// and ends with id 10. A new file goes in with its kind, its count and, unless it is empty, its
// first row.
const TimelineAnswer kTimelines[] = {
    {"real/friends_timeline-1.xml", TimelineKind::Tweets, 3,
     Row{u"803435310", u"jnunemaker", u"John Nunemaker",
         u"Writing tests (rspec) for the twitter gem that all can run. Wish I would have done "
         u"this when I wrote it years back.",
         u"twitterrific", false, "2008-05-04 21:59:52"},
     Row{u"803372400", u"ev", u"Evan Williams",
         u"Experiencing Philz Coffee for the first time. It's 2 blocks from my house. Don't know "
         u"what took me so long.",
         u"web", false, "2008-05-04 19:46:01"},
     1,
     Row{u"803397135", u"al3x", u"Alex Payne",
         u"This weekend's open-window apartment cleaning serenade to the corner of 4th & "
         u"Harrison: My Morning Jacket.",
         u"web", false, "2008-05-04 20:38:39"}},
    // No source or favorited elements at all; a text with a line break.
    {"real/friends_timeline-2.xml", TimelineKind::Tweets, 20,
     Row{u"114305522", u"teqoono", u"ishigot",
         u"\u3061\u3087\u3063\u3068\u6182\u9b31\n\u3082\u3063\u3068\u958b\u767a\u304c\u3055\u304f"
         u"\u3055\u304f\u9032\u3081\u3070\u3044\u3044\u3093\u3060\u3051\u3069",
         u"", false, "2007-06-21 09:26:16"},
     Row{u"114029102", u"fast_ts", u"fast_ts", u"new:20041 http://tinyurl.com/2f94pj", u"", false,
         "2007-06-21 04:36:59"}},
    // Text before created_at, id after source.
    {"real/friends_timeline-3-statusnet.xml", TimelineKind::Tweets, 1,
     Row{u"26674201", u"lambic", u"Mark",
         u"back from the !yul !drupal meet with Evolving Web folk, @anarcat, @webchick and "
         u"others, and an interesting refresher on SQL indexing",
         u"mbpidgin", false, "2010-03-31 01:33:02"},
     std::nullopt},
    // The retweeted status and its user stand before the entry's own user.
    {"real/home_timeline-retweet.xml", TimelineKind::Tweets, 1,
     Row{u"26136741809", u"JoeMayo", u"Joe Mayo",
         u"RT @peterbromberg: At the end of the day, Microsoft .Net has been very good to me for "
         u"the last 10 years. Three cheers, Microsoft! Got th ...",
         u"web", false, "2010-10-02 02:12:34"},
     std::nullopt},
    {"real/user_timeline-1.xml", TimelineKind::UserTimeline, 20,
     Row{u"114154732", u"yusukey", u"Yusuke Yamamoto",
         u"WinXP on Parallels \u306b 1.5GB\u5272\u308a\u5f53\u3066\u308b\u3068\u3055\u3059\u304c"
         u"\u306b\u91cd\u3044",
         u"", false, "2007-06-21 07:08:09"},
     Row{u"107321752", u"yusukey", u"Yusuke Yamamoto",
         u"\u4e09\u5341\u8def\u306b\u306a\u3063\u305f\u3002", u"", false, "2007-06-16 15:32:13"},
     // "-&amp;gt;" in the answer: the escaped form left after XML decoding becomes ">".
     14,
     Row{u"109333832", u"yusukey", u"Yusuke Yamamoto",
         u"@teqoono Using -> import , System.Console.Writeln -> System.out.println "
         u"\u3067\u30aa\u30b1\uff01",
         u"", false, "2007-06-18 07:07:06"}},
    // An id beyond 32 bits.
    {"real/mentions-1.xml", TimelineKind::Mentions, 1,
     Row{u"8957053141778432", u"mrjabba", u"Kevin Hutson",
         u"RT @amygdala Joe R. Lansdale on why East Texans make good 'noir' fodder: "
         u"http://t.co/tBY1pAO",
         u"web", false, "2010-11-28 18:55:02"},
     std::nullopt},
    {"real/favorites-1.xml", TimelineKind::Favorites, 3,
     Row{u"25624951794", u"laughingsquid", u"Scott Beale",
         u"color photos of Russia (1909-1912) by Sergey Prokudin-Gorsky on @big_picture "
         u"http://bit.ly/b11NeI via @lardnanny",
         u"Tweetie for Mac", true, "2010-09-26 21:21:41"},
     Row{u"25621124778", u"emilychang", u"Emily Chang",
         u"Paper-Thin Batteries: http://emly.me/9ZpCgL", u"emilychang.com", true,
         "2010-09-26 20:25:09"}},
    {"real/favorites-empty.xml", TimelineKind::Favorites, 0, std::nullopt, std::nullopt},
    // The retweeting user of the older retweet form, and an undeclared georss prefix.
    {"real/statuses-retweet_details-2009.xml", TimelineKind::Tweets, 2,
     Row{u"2245071380", u"plragde", u"Prabhakar Ragde",
         u"Last night I dreamt that I was watching a film about someone who gradually realized "
         u"they were retweeting their own death.",
         u"web", false, "2009-06-19 22:36:52"},
     Row{u"812465949", u"mcwong", u"Mark McBride", u"@niels hi", u"im", true,
         "2008-05-16 03:50:13"}},
    // A place after the user, with an id and a name of its own.
    {"real/status_show-place.xml", TimelineKind::Tweets, 1,
     Row{u"15753265809", u"peretti", u"Jonah Peretti",
         u"@anildash the problem is Zynga makes games for the MySpace demographic on the "
         u"Facebook platform",
         u"web", false, "2010-06-09 03:09:39"},
     std::nullopt},
    {"real/status_update-geo-statusnet.xml", TimelineKind::Tweets, 1,
     Row{u"26668724", u"jedsanders", u"Jed Sanders", u"Howdy!", u"api", false,
         "2010-03-30 23:28:05"},
     std::nullopt},
    {"peer/friends_timeline-count20.xml", TimelineKind::Tweets, 14, kPeer14, kPeer1, 6, kPeer8},
    // The newest entry is a retweet whose retweeted status comes after its own user.
    {"peer/friends_timeline-count20-after_writes.xml", TimelineKind::Tweets, 17, kPeerRetweet,
     kPeer1, 2, kPeerReply},
    {"peer/friends_timeline-count20-since_id9.xml", TimelineKind::Tweets, 5, kPeer14,
     Row{u"10", u"carol", u"Carol Example", u"@bob yes, noon works for me", u"", false,
         "2026-12-22 01:30:22"}},
    {"peer/friends_timeline-count20-since_id14-empty.xml", TimelineKind::Tweets, 0, std::nullopt,
     std::nullopt},
    {"peer/mentions-count20.xml", TimelineKind::Mentions, 2, kPeer9, kPeer6},
    {"peer/replies-count20.xml", TimelineKind::Mentions, 2, kPeer9, kPeer6},
    {"peer/favorites.xml", TimelineKind::Favorites, 1, kPeer8, std::nullopt},
    {"peer/user_timeline-bob-count20.xml", TimelineKind::UserTimeline, 7,
     Row{u"12", u"bob", u"Bob Example", u"@carol thanks for the link", u"", false,
         "2026-12-22 01:30:25"},
     Row{u"3", u"bob", u"Bob Example",
         u"Bob Example (http://127.0.0.1:8080/bob) started following Alice Example "
         u"(http://127.0.0.1:8080/alice).",
         u"activity", false, "2026-12-22 01:30:13"}},
    {"peer/user_timeline-carol-count1-utf8.xml", TimelineKind::UserTimeline, 1,
     Row{u"25", u"carol", u"Carol Example",
         u"Caf\u00e9 na\u00efve \u2013 \u2603 \u65e5\u672c\u8a9e \"quoted\" 'single'", u"", false,
         "2026-12-22 01:31:48"},
     std::nullopt},
    {"peer/write-statuses_retweet.xml", TimelineKind::Tweets, 1, kPeerRetweet, std::nullopt},
    {"peer/write-statuses_update-reply_to9.xml", TimelineKind::Tweets, 1, kPeerReply, std::nullopt},
    {"peer/write-favorites_create.xml", TimelineKind::Favorites, 1,
     Row{u"9", u"carol", u"Carol Example", u"@alice have you seen http://example.org/a.html yet?",
         u"web", true, "2026-12-22 01:30:21"},
     std::nullopt},
    // Direct messages: the received ones show the sender, the sent ones the recipient.
    {"real/direct_messages-received.xml", TimelineKind::DMReceived, 5,
     Row{u"31317269", u"jraggio", u"John Raggio",
         u"What is Scala?  Second time I saw you twitter about it.", u"", false,
         "2008-05-18 03:59:39"},
     Row{u"31089695", u"prestons", u"Preston", u"On twitter. So what the heck is scalaliftoff?",
         u"", false, "2008-05-12 23:07:44"}},
    {"real/direct_message-single.xml", TimelineKind::DMReceived, 1,
     Row{u"87864628", u"senderscreenname", u"Sender Name", u";)", u"", false,
         "2009-04-07 16:47:25"},
     std::nullopt},
    // The peer server puts "@recipient " in front of a message's text; it is kept as sent.
    {"peer/direct_messages-count20.xml", TimelineKind::DMReceived, 1,
     Row{u"16", u"bob", u"Bob Example", u"@alice Lunch at noon? Bring <the> docs & stuff", u"",
         false, "2026-12-22 01:30:30"},
     std::nullopt},
    {"real/direct_messages-sent.xml", TimelineKind::DMSent, 4,
     Row{u"3611242", u"fast_ts", u"fast_ts", u"test", u"", false, "2007-06-07 06:36:21"},
     Row{u"1357071", u"onagano", u"Othello Nagano", u"welcome!", u"", false, "2007-04-17 01:44:09"},
     2,
     Row{u"1359121", u"yorimasa", u"Yorimasa Ito", u"Hi Yori,\nWelcome to twitter!", u"", false,
         "2007-04-17 02:45:55"}},
    {"peer/direct_messages_sent-count20.xml", TimelineKind::DMSent, 1,
     Row{u"17", u"bob", u"Bob Example", u"@bob Sure, see you at noon", u"", false,
         "2026-12-22 01:30:32"},
     std::nullopt},
    {"peer/write-direct_messages_new.xml", TimelineKind::DMSent, 1,
     Row{u"20", u"bob", u"Bob Example", u"@bob hi", u"", false, "2026-12-22 01:31:20"},
     std::nullopt},
};

// Uses EXPECT throughout, so one run reports every field that differs. The text in where names the
// file and the row, as the same checks serve the whole table.
void expectRow(const StatusItem& entry, const Row& row, const std::string& where) {
  EXPECT_EQ(entry.id(), row.id) << where;
  EXPECT_EQ(entry.screenName(), row.screenName) << where;
  EXPECT_EQ(entry.name(), row.name) << where;
  EXPECT_EQ(entry.text(), row.text) << where;
  EXPECT_EQ(entry.source(), row.source) << where;
  EXPECT_EQ(entry.favorited(), row.favorited) << where;
  // This dateText comes from parsertest and takes only the date. It is not the function that makes
  // the display text, and its result is compared with the UTC time in the table.
  EXPECT_EQ(dateText(entry.createdAt()), row.createdAt) << where;
}

// Runs the whole table. The count is asserted before any entry is fetched by index, and a failed
// ASSERT ends the test, so the files after it are not read in that run.
TEST(Fixtures, TimelineAnswers) {
  for (const TimelineAnswer& answer : kTimelines) {
    const std::string where = answer.file;
    // The kind matters most for direct messages. The received peer message must show bob, who
    // wrote it to alice, and the sent one must show bob as well, this time as the person alice
    // wrote to.
    TimelineStore store(answer.kind);
    ASSERT_EQ(store.parseFile(text::fromUtf8(parsertest::fixturePath(answer.file))), S_OK) << where;
    ASSERT_EQ(store.count(), answer.count) << where;
    // The store reports this number as a signed 32-bit value, hence the cast. After a parse into a
    // fresh store it equals the number of entries.
    EXPECT_EQ(store.parsedCount(), static_cast<std::int32_t>(answer.count)) << where;
    // Holds for every entry of every file, whatever the order of its elements. The source is left
    // out on purpose, as some answers have none.
    for (std::size_t i = 0; i < store.count(); ++i) {
      auto entry = store.entryAt(i);
      EXPECT_FALSE(entry->id().empty()) << where << " #" << i;
      EXPECT_FALSE(entry->screenName().empty()) << where << " #" << i;
      EXPECT_FALSE(entry->profileImageUrl().empty()) << where << " #" << i;
      // A date that could not be read would leave the entry with an invalid createdAt.
      EXPECT_TRUE(entry->createdAt().valid()) << where << " #" << i;
    }
    if (answer.first) expectRow(*store.entryAt(0), *answer.first, where + " first");
    // The subtraction relies on a store that is not empty, which holds because the table gives a
    // last row only for files with several entries.
    if (answer.last) expectRow(*store.entryAt(store.count() - 1), *answer.last, where + " last");
    if (answer.pick) expectRow(*store.entryAt(answer.pickIndex), *answer.pick, where + " pick");
    // The id of the first entry becomes sinceId for every kind of store, favorites and direct
    // messages included. After an empty answer a fresh store has none.
    if (answer.first) {
      EXPECT_EQ(store.sinceId(), std::u16string(answer.first->id)) << where;
    } else {
      EXPECT_EQ(store.sinceId(), std::nullopt) << where;
    }
  }
}

TEST(Fixtures, PeerImagesAreTheServersDefaultAvatar) {
  // For a sent message the picture has to be that of the recipient, like the name.
  TimelineStore store(TimelineKind::DMSent);
  ASSERT_EQ(store.parseFile(
                text::fromUtf8(parsertest::fixturePath("peer/direct_messages_sent-count20.xml"))),
            S_OK);
  EXPECT_EQ(store.entryAt(0)->profileImageUrl(), kPeerAvatar);
}

// The values expected of a profile read from a single user's answer. Missing texts are expected as
// empty strings.
struct ProfileAnswer {
  const char* file;
  std::u16string_view screenName;
  std::u16string_view name;
  std::u16string_view location;
  std::u16string_view url;
  std::u16string_view description;
  std::int32_t followers;
  std::int32_t friends;
  std::u16string_view profileImageUrl;
  // UTC, in the same form as the dates of the timeline rows.
  const char* createdAt;
};

// The second profile's date equals that of the newest entry in user_timeline-1.xml, 2007-06-21
// 07:08:09, as both come from the same status. The two friendship answers describe the same user
// just after a follow and after its end, so the followers go from 1 to 0.
const ProfileAnswer kProfiles[] = {
    {"real/users_show-1.xml", u"ginatrapani", u"Gina Trapani", u"San Diego, CA",
     u"http://ginatrapani.org",
     u"Blogger and software developer. Commander in Chief of my one-woman army.", 64860, 509,
     u"http://a1.twimg.com/profile_images/745234180/happywebbieheadshot_normal.png",
     "2007-03-11 15:48:35"},
    // No date of its own: the nested latest status's date stands in.
    {"real/users_show-2.xml", u"yusukey", u"Yusuke Yamamoto", u"Tokyo",
     u"http://yusuke.homeip.net/diary/", u"http://yusuke.homeip.net/diary/", 30, 19,
     u"http://assets3.twitter.com/system/user/profile_image/4933401/normal/"
     u"1023824_2048059614.jpg?1176769649",
     "2007-06-21 07:08:09"},
    {"peer/users_show-bob.xml", u"bob", u"Bob Example", u"", u"", u"", 1, 1, kPeerAvatar,
     "2026-12-22 01:30:11"},
    // statusnet: elements without the prefix's declaration.
    {"peer/write-friendships_create.xml", u"carol", u"Carol Example", u"", u"", u"", 1, 0,
     kPeerAvatar, "2026-12-22 01:30:12"},
    {"peer/write-friendships_destroy.xml", u"carol", u"Carol Example", u"", u"", u"", 0, 0,
     kPeerAvatar, "2026-12-22 01:30:12"},
};

// The peer server's own "X started following Y." notices carry the plain source "activity";
// nothing else in any saved answer does.
TEST(Fixtures, ActivityNoticesAreMarked) {
  struct Answer {
    const char* file;
    // In the order of the store, newest first. An empty list means that no entry of the file may
    // be marked.
    std::vector<std::u16string> activityIds;
  };
  // Includes files without such notices, so that a mark set on every entry would fail as well. In
  // the second file id 21 joins the three older ones, a notice that came with the later writes.
  const Answer answers[] = {
      {"peer/friends_timeline-count20.xml", {u"3", u"2", u"1"}},
      {"peer/friends_timeline-count20-after_writes.xml", {u"21", u"3", u"2", u"1"}},
      {"peer/user_timeline-bob-count20.xml", {u"3"}},
      {"peer/write-statuses_retweet.xml", {}},
      {"real/friends_timeline-1.xml", {}},
      {"real/friends_timeline-3-statusnet.xml", {}},
      {"real/home_timeline-retweet.xml", {}},
  };
  for (const Answer& answer : answers) {
    // One kind serves all files here, even the user timeline, since the mark must not depend on
    // the kind.
    TimelineStore store(TimelineKind::Tweets);
    ASSERT_EQ(store.parseFile(text::fromUtf8(parsertest::fixturePath(answer.file))), S_OK)
        << answer.file;
    // Collects the ids and compares them in one step, so a missing mark, an extra one and a wrong
    // order all fail and the message shows both lists.
    std::vector<std::u16string> marked;
    for (std::size_t i = 0; i < store.count(); ++i) {
      if (store.entryAt(i)->activity()) marked.push_back(store.entryAt(i)->id());
    }
    EXPECT_EQ(marked, answer.activityIds) << answer.file;
  }
}

// Reads each answer into a fresh profile, so that a field missing from one file cannot be filled
// by the file before it.
TEST(Fixtures, SingleUserAnswers) {
  for (const ProfileAnswer& answer : kProfiles) {
    UserProfile profile;
    ASSERT_EQ(profile.parseFile(text::fromUtf8(parsertest::fixturePath(answer.file))), S_OK)
        << answer.file;
    EXPECT_EQ(profile.screenName(), answer.screenName) << answer.file;
    EXPECT_EQ(profile.name(), answer.name) << answer.file;
    EXPECT_EQ(profile.location(), answer.location) << answer.file;
    EXPECT_EQ(profile.url(), answer.url) << answer.file;
    EXPECT_EQ(profile.description(), answer.description) << answer.file;
    EXPECT_EQ(profile.followersCount(), answer.followers) << answer.file;
    EXPECT_EQ(profile.friendsCount(), answer.friends) << answer.file;
    EXPECT_EQ(profile.profileImageUrl(), answer.profileImageUrl) << answer.file;
    // Also covers the profile whose date is borrowed from its nested status, which must come out
    // in UTC like the others.
    EXPECT_EQ(dateText(profile.createdAt()), answer.createdAt) << answer.file;
  }
}

TEST(Fixtures, UserListAnswers) {
  // The three lists run in parallel: index i in each describes the same user. They must be equally
  // long, because the loop is bounded by screenNames alone and reads the other two without a
  // check.
  struct Answer {
    const char* file;
    std::vector<std::u16string> screenNames;
    std::vector<std::u16string> names;
    std::vector<std::int32_t> followers;
  };
  // Plain users pages without cursors: one page, no further one.
  const Answer answers[] = {
      {"peer/friends-alice-cursor-1.xml",
       {u"carol", u"bob"},
       {u"Carol Example", u"Bob Example"},
       {1, 1}},
      {"peer/followers-alice-cursor-1.xml", {u"bob"}, {u"Bob Example"}, {1}},
  };
  for (const Answer& answer : answers) {
    UserList list;
    ASSERT_EQ(list.parseFile(text::fromUtf8(parsertest::fixturePath(answer.file))), S_OK)
        << answer.file;
    // Has to be an ASSERT: with more users in the list than names here, the loop below would read
    // past the end of the vectors.
    ASSERT_EQ(list.count(), answer.screenNames.size()) << answer.file;
    for (std::size_t i = 0; i < list.count(); ++i) {
      auto user = list.userAt(i);
      EXPECT_EQ(user->screenName(), answer.screenNames[i]) << answer.file;
      EXPECT_EQ(user->name(), answer.names[i]) << answer.file;
      EXPECT_EQ(user->followersCount(), answer.followers[i]) << answer.file;
      EXPECT_EQ(user->profileImageUrl(), kPeerAvatar) << answer.file;
      // These answers give no location, which reads as an empty text and not as an error.
      EXPECT_EQ(user->location(), u"") << answer.file;
    }
    // The cursor and the question for a further page must agree: no cursor, no next page.
    EXPECT_EQ(list.nextCursor(), u"") << answer.file;
    EXPECT_FALSE(list.hasNextPage()) << answer.file;
  }
}

// An error answer is readable XML, so all three readers return S_OK and simply find nothing of
// their kind in it. That differs from the broken documents, which give E_FAIL. A caller therefore
// cannot tell from the result code alone that the server refused a request.
TEST(Fixtures, ErrorAnswersHoldNoEntries) {
  const char* errors[] = {
      "real/error-errors-2012.xml",
      "real/error-hash-1.xml",
      "real/error-hash-2.xml",
      "peer/error-401-wrong-password.xml",
      "peer/error-401-wrong-password-post.xml",
      "peer/error-404-users_show-unknown.xml",
      "peer/write-statuses_retweet-again.xml",
      "peer/write-favorites_create-again.xml",
  };
  // Every file goes through all three readers, since an error can come back in place of any kind
  // of answer.
  for (const char* file : errors) {
    const std::u16string path = text::fromUtf8(parsertest::fixturePath(file));
    TimelineStore store(TimelineKind::Tweets);
    EXPECT_EQ(store.parseFile(path), S_OK) << file;
    EXPECT_EQ(store.count(), 0u) << file;
    // Without entries there is no id to continue from, so sinceId stays unset.
    EXPECT_EQ(store.sinceId(), std::nullopt) << file;

    UserList list;
    EXPECT_EQ(list.parseFile(path), S_OK) << file;
    EXPECT_EQ(list.count(), 0u) << file;

    UserProfile profile;
    EXPECT_EQ(profile.parseFile(path), S_OK) << file;
    // A profile has no count to look at, so an empty screen name is the sign that no user was
    // read.
    EXPECT_EQ(profile.screenName(), u"") << file;
  }
}

}  // namespace
