// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Exe/timeline/ProfileImageSize.h"
#include "Exe/timeline/ResponseText.h"
#include "Exe/timeline/TimelineStore.h"
#include "ParserTestSupport.h"

namespace {

using parsertest::dateText;
using parsertest::parse;

// A document of statuses; each argument is the inside of one <status>.
std::string statuses(const std::vector<std::string>& bodies) {
  // Bodies are inserted as they are, so a caller must pass markup that is already escaped. An
  // empty list gives a well-formed document with no entries.
  std::string doc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><statuses type=\"array\">";
  for (const auto& body : bodies) doc += "<status>" + body + "</status>";
  return doc + "</statuses>";
}

// A minimal entry whose user is named after the id: "3" gives screen name "u3". The user comes
// last, so whatever a test appends is read after it has closed.
std::string status(const std::string& id, const std::string& text = "t") {
  return "<created_at>Sun May 04 21:59:52 +0000 2008</created_at><id>" + id + "</id><text>" + text +
         "</text><user><screen_name>u" + id + "</screen_name></user>";
}

// Ids from index 0 up, which is the newest first in these documents.
std::vector<std::u16string> ids(const TimelineStore& store) {
  std::vector<std::u16string> out;
  for (std::size_t i = 0; i < store.count(); ++i) out.push_back(store.entryAt(i)->id());
  return out;
}

// Answers with a fixed mention text; nullopt plays the part of having no account.
class FixedMention : public MentionSource {
 public:
  explicit FixedMention(std::optional<std::u16string> text) : text_(std::move(text)) {}
  std::optional<std::u16string> mention() const override { return text_; }

 private:
  std::optional<std::u16string> text_;
};

TEST(TimelineHandler, StatusFieldsComeFromTheEntryAndItsUser) {
  // The user comes after text and source and carries an id and a date of its own.
  const std::string doc = statuses(
      {"<text>a &amp;lt;b&amp;gt; and &amp;lt;c&amp;gt; &amp;amp; d</text>"
       "<source>&lt;a href=\"http://app.example\" rel=\"nofollow\"&gt;App One&lt;/a&gt;</source>"
       "<user><id>42</id><created_at>Sat Mar 10 19:41:24 +0000 2007</created_at>"
       "<name>Ann Example</name><screen_name>ann</screen_name>"
       "<profile_image_url>http://img.example/ann_normal.png</profile_image_url></user>"
       "<created_at>Wed Jun 09 03:09:39 +0000 2010</created_at>"
       "<id>123456789012345678901234567890</id><favorited>true</favorited>"});
  TimelineStore store(TimelineKind::Tweets);
  ASSERT_EQ(parse(store, doc), S_OK);
  ASSERT_EQ(store.count(), 1u);
  auto entry = store.entryAt(0);
  EXPECT_EQ(entry->id(), u"123456789012345678901234567890");  // longer than any integer
  // The user's own date is 2007 and is read earlier, so it must neither fill nor block the entry's
  // date.
  EXPECT_EQ(dateText(entry->createdAt()), "2010-06-09 03:09:39");
  // Text is decoded twice. The XML reader turns "&amp;lt;b&amp;gt;" into "&lt;b&gt;", and a second
  // step turns that into "<b>". The second step leaves ampersands alone: "&amp;amp;" becomes
  // "&amp;" and stays so.
  EXPECT_EQ(entry->text(), u"a <b> and <c> &amp; d");
  // After XML decoding the source is an anchor element, and just its inner text is kept.
  EXPECT_EQ(entry->source(), u"App One");
  EXPECT_EQ(entry->screenName(), u"ann");
  EXPECT_EQ(entry->name(), u"Ann Example");
  EXPECT_EQ(entry->profileImageUrl(), u"http://img.example/ann_normal.png");
  EXPECT_TRUE(entry->favorited());
  EXPECT_FALSE(entry->mentionsMe());
  EXPECT_EQ(store.parsedCount(), 1);
  EXPECT_EQ(store.sinceId(), u"123456789012345678901234567890");
}

TEST(TimelineHandler, SourceRule) {
  struct Case {
    std::u16string_view source;
    std::u16string_view name;
  };
  // With a link, the name is what stands between the end of its opening tag and "</a>", and text
  // around the link is dropped. If either end is missing the name is empty. Without a link the
  // source is kept whole, other tags included.
  const Case cases[] = {
      {u"<a href=\"http://x.example\">Tweetie</a>", u"Tweetie"},
      {u"via <a href=\"x\">Tool</a> today", u"Tool"},
      {u"web", u"web"},
      {u"<b>not a link</b>", u"<b>not a link</b>"},
      {u"<a href=\"x\">no end", u""},
      {u"<a href=\"x\"", u""},
      {u"", u""},
  };
  for (const Case& c : cases) EXPECT_EQ(sourceName(c.source), c.name) << parsertest::utf8(c.source);
}

TEST(TimelineHandler, FavoritedOnlyForExactlyTrue) {
  struct Case {
    const char* element;
    bool favorited;
  };
  // The comparison is on the raw text: case, a leading blank or a number in place of the word all
  // leave the flag false.
  const Case cases[] = {
      {"<favorited>true</favorited>", true},   {"<favorited>True</favorited>", false},
      {"<favorited>1</favorited>", false},     {"<favorited> true</favorited>", false},
      {"<favorited>false</favorited>", false}, {"<favorited/>", false},
  };
  for (const Case& c : cases) {
    TimelineStore store(TimelineKind::Favorites);
    ASSERT_EQ(parse(store, statuses({status("1") + c.element})), S_OK);
    EXPECT_EQ(store.entryAt(0)->favorited(), c.favorited) << c.element;
  }
}

TEST(TimelineHandler, DirectMessageShowsTheSenderWhenReceivedAndTheRecipientWhenSent) {
  const std::string doc = parsertest::readFixture("real/direct_messages-received.xml");
  // The same document goes into both stores, so the differences below come from the kind alone.
  TimelineStore received(TimelineKind::DMReceived);
  TimelineStore sent(TimelineKind::DMSent);
  ASSERT_EQ(parse(received, doc), S_OK);
  ASSERT_EQ(parse(sent, doc), S_OK);
  ASSERT_EQ(received.count(), 5u);
  ASSERT_EQ(sent.count(), 5u);
  auto in = received.entryAt(0);
  auto out = sent.entryAt(0);
  EXPECT_EQ(in->screenName(), u"jraggio");
  EXPECT_EQ(in->name(), u"John Raggio");
  EXPECT_EQ(in->profileImageUrl(), u"http://static.twitter.com/images/default_profile_normal.png");
  EXPECT_EQ(out->screenName(), u"mcwong");
  EXPECT_EQ(out->name(), u"Mark McBride");
  EXPECT_EQ(out->profileImageUrl(),
            u"http://s3.amazonaws.com/twitter_production/profile_images/51480235/"
            u"fb_profile2_normal.jpg");
  // Both kinds must agree on what belongs to the message itself; source and favorited stay at
  // their defaults.
  for (const auto& entry : {in, out}) {
    // The message's own id and date, not those of either party.
    EXPECT_EQ(entry->id(), u"31317269");
    EXPECT_EQ(dateText(entry->createdAt()), "2008-05-18 03:59:39");
    EXPECT_EQ(entry->source(), u"");
    EXPECT_FALSE(entry->favorited());
  }
}

TEST(TimelineHandler, MergedDocumentGoesInFrontOfHeldEntries) {
  TimelineStore store(TimelineKind::Tweets);
  ASSERT_EQ(parse(store, statuses({status("3"), status("2"), status("1")})), S_OK);
  // Kept to prove identity later: the merges below must move this record, not rebuild it.
  auto held = store.entryAt(0);
  // The mode stays on for the later parses of this test; it is not used up by one document.
  store.setMergeMode(true);
  ASSERT_EQ(parse(store, statuses({status("5"), status("4")})), S_OK);
  EXPECT_EQ(ids(store), (std::vector<std::u16string>{u"5", u"4", u"3", u"2", u"1"}));
  // Counts what this document added, not the five entries now held.
  EXPECT_EQ(store.parsedCount(), 2);
  EXPECT_EQ(store.sinceId(), u"5");
  EXPECT_EQ(store.entryAt(2), held);  // the held records themselves, not copies

  // A merge that brings nothing keeps the newest id of what is held.
  ASSERT_EQ(parse(store, statuses({})), S_OK);
  EXPECT_EQ(store.parsedCount(), 0);
  EXPECT_EQ(store.count(), 5u);
  EXPECT_EQ(store.sinceId(), u"5");

  // A server that ignored since_id sent held entries again: each id stays held once.
  ASSERT_EQ(parse(store, statuses({status("6"), status("5"), status("6"), status("3")})), S_OK);
  EXPECT_EQ(ids(store), (std::vector<std::u16string>{u"6", u"5", u"4", u"3", u"2", u"1"}));
  EXPECT_EQ(store.parsedCount(), 1);
  // Entry "3" has moved from index 2 to 3 because one record went in front of it.
  EXPECT_EQ(store.entryAt(3), held);
}

TEST(TimelineHandler, ReplacingDocumentDropsHeldEntriesEvenWhenItFails) {
  TimelineStore store(TimelineKind::Tweets);
  ASSERT_EQ(parse(store, statuses({status("3"), status("2")})), S_OK);
  // Any valid time will do; the point is that the failed parse clears it.
  store.setLastFetch(DateTime{40000.0, 0});
  auto shown = store.entryAt(0);  // a row of the list still holds this one

  const std::string full = statuses({status("9"), status("8")});
  // The cut falls 20 characters after the start of the last status: 8 for "<status>" and 12 for
  // "<created_at>". Entry 9 is complete, while entry 8 breaks off before its date.
  const std::string broken = full.substr(0, full.rfind("<status>") + 20);
  EXPECT_EQ(parse(store, broken), E_FAIL);
  // The entry that was finished before the failure stays; the unfinished one is not added and the
  // old ones don't come back.
  EXPECT_EQ(ids(store), std::vector<std::u16string>{u"9"});
  EXPECT_EQ(store.sinceId(), std::nullopt);  // the document never ended
  EXPECT_FALSE(store.lastFetch().valid());
  // The store has let go of this record, but the shared pointer keeps it alive and unchanged.
  EXPECT_EQ(shown->id(), u"3");
}

TEST(TimelineHandler, EmptyForgetsEntriesOnlyWhenAsked) {
  TimelineStore store(TimelineKind::Tweets);
  ASSERT_EQ(parse(store, statuses({status("2"), status("1")})), S_OK);
  store.setLastFetch(DateTime{40000.0, 0});
  // With false the entries and the fetch time stay, while the since id and the parsed count, which
  // describe the last document, are reset.
  store.empty(false);
  EXPECT_EQ(store.count(), 2u);
  EXPECT_TRUE(store.lastFetch().valid());
  EXPECT_EQ(store.sinceId(), std::nullopt);
  EXPECT_EQ(store.parsedCount(), 0);
  // With true the entries go, and the fetch time with them.
  store.empty(true);
  EXPECT_EQ(store.count(), 0u);
  EXPECT_FALSE(store.lastFetch().valid());
}

TEST(TimelineHandler, MentionsAreMarkedOnTheTimelinesThatShowThem) {
  struct Case {
    TimelineKind kind;
    std::optional<std::u16string> mention;
    const char* text;
    bool mentionsMe;
  };
  // The mention is looked for as a plain piece of text, with no check for word boundaries, so
  // "x@alicex" counts for "@alice". Case matters, and so does the at sign.
  const Case cases[] = {
      {TimelineKind::Tweets, u"@alice", "hi @alice!", true},
      {TimelineKind::Tweets, u"@alice", "hi @Alice", false},  // exact case
      {TimelineKind::Tweets, u"@alice", "hi alice", false},
      {TimelineKind::Favorites, u"@alice", "@alice", true},
      {TimelineKind::UserTimeline, u"@alice", "x@alicex", true},
      {TimelineKind::Tweets, std::nullopt, "hi @alice", false},  // nobody signed in
      {TimelineKind::Mentions, u"@alice", "hi @alice", false},   // not computed there
  };
  for (const Case& c : cases) {
    // Declared before the store that gets its address, so it is destroyed after it.
    FixedMention mention(c.mention);
    TimelineStore store(c.kind, &mention);
    ASSERT_EQ(parse(store, statuses({status("1", c.text)})), S_OK);
    EXPECT_EQ(store.entryAt(0)->mentionsMe(), c.mentionsMe) << c.text;
  }
  // Direct messages are not marked either, even when the text starts with the mention.
  FixedMention alice(u"@alice");
  TimelineStore messages(TimelineKind::DMReceived, &alice);
  ASSERT_EQ(parse(messages,
                  "<direct-messages><direct_message><id>1</id><text>@alice hi</text>"
                  "</direct_message></direct-messages>"),
            S_OK);
  EXPECT_FALSE(messages.entryAt(0)->mentionsMe());
}

TEST(TimelineHandler, LargeProfileImagesRewriteEveryNormalPart) {
  // The entry has two user elements: the one from status() has no image, the second supplies it.
  // Its address contains "_normal" twice, which shows whether the replacement stops at the first.
  const std::string doc =
      statuses({status("1") + "<user><profile_image_url>http://x/a_normal.b_normal.png"
                              "</profile_image_url></user>"});
  TimelineStore small(TimelineKind::Tweets);
  ASSERT_EQ(parse(small, doc), S_OK);
  EXPECT_EQ(small.entryAt(0)->profileImageUrl(), u"http://x/a_normal.b_normal.png");
  // The switch belongs to no store, so it must be put back for the tests that follow.
  setLargeProfileImages(true);
  TimelineStore large(TimelineKind::Tweets);
  ASSERT_EQ(parse(large, doc), S_OK);
  setLargeProfileImages(false);
  // The switch is off again when this is read, so the larger address was fixed during the parse.
  EXPECT_EQ(large.entryAt(0)->profileImageUrl(), u"http://x/a_bigger.b_bigger.png");
}

TEST(TimelineHandler, ContentNestedInsideAnEntryNeverChangesIt) {
  struct Case {
    const char* name;
    std::string body;
  };
  // The three parts below use different values for the same element names, so a value taken from
  // the wrong depth shows up at once.
  const std::string user =
      "<user><id>1</id><name>Own Name</name><screen_name>own</screen_name>"
      "<created_at>Sat Mar 10 19:41:24 +0000 2007</created_at></user>";
  const std::string own =
      "<created_at>Wed Jun 09 03:09:39 +0000 2010</created_at><id>100</id>"
      "<text>RT @other: original</text>";
  // Carries a source and a favorited flag that the entry itself lacks; a leak would fill them in,
  // not just overwrite something.
  const std::string retweeted =
      "<retweeted_status><created_at>Sat Oct 02 01:42:05 +0000 2010</created_at><id>99</id>"
      "<text>original</text><source>other app</source><favorited>true</favorited>"
      "<user><id>2</id><name>Other Name</name><screen_name>other</screen_name></user>"
      "</retweeted_status>";
  // Order is what varies. Nested content read first could block the entry's own values, and read
  // last it could overwrite them. The place repeats id, name and url, so matching on element names
  // alone would take "Downtown" for the user's name.
  const Case cases[] = {
      // The 2010 service put the retweeted status before the entry's own user and fields.
      {"retweet first", retweeted + own + user},
      // The peer server puts it last.
      {"retweet last", own + user + retweeted},
      {"place after the user",
       own + user + "<place><id>a1e5</id><name>Downtown</name><url>http://p</url></place>"},
      {"retweet details",
       own + user +
           "<retweet_details><retweeting_user><name>Other Name</name>"
           "<screen_name>other</screen_name></retweeting_user></retweet_details>"},
      // Entry fields that follow the user still belong to the entry.
      {"fields after the user", user + own},
  };
  for (const Case& c : cases) {
    TimelineStore store(TimelineKind::Tweets);
    ASSERT_EQ(parse(store, statuses({c.body})), S_OK) << c.name;
    ASSERT_EQ(store.count(), 1u) << c.name;
    auto entry = store.entryAt(0);
    EXPECT_EQ(entry->id(), u"100") << c.name;
    EXPECT_EQ(dateText(entry->createdAt()), "2010-06-09 03:09:39") << c.name;
    EXPECT_EQ(entry->text(), u"RT @other: original") << c.name;
    // The entry has no source of its own, so "other app" must not appear here.
    EXPECT_EQ(entry->source(), u"") << c.name;
    EXPECT_FALSE(entry->favorited()) << c.name;
    EXPECT_EQ(entry->screenName(), u"own") << c.name;
    EXPECT_EQ(entry->name(), u"Own Name") << c.name;
  }
}

TEST(TimelineHandler, PiecesOfOneToFiveBytesGiveTheSameRecords) {
  struct Case {
    const char* fixture;
    TimelineKind kind;
  };
  const Case cases[] = {
      {"real/friends_timeline-2.xml", TimelineKind::Tweets},  // CRLF, character references
      {"real/direct_messages-sent.xml", TimelineKind::DMSent},
      {"peer/friends_timeline-count20-after_writes.xml", TimelineKind::Tweets},
      {"peer/user_timeline-carol-count1-utf8.xml", TimelineKind::UserTimeline},
  };
  for (const Case& c : cases) {
    const std::string doc = parsertest::readFixture(c.fixture);
    TimelineStore whole(c.kind);
    TimelineStore pieces(c.kind);
    ASSERT_EQ(parse(whole, doc), S_OK) << c.fixture;
    // Such short pieces split tags, character references and multi-byte characters, so the handler
    // must join text that arrives in several calls.
    ASSERT_EQ(parsertest::parseInPieces(pieces, doc), S_OK) << c.fixture;
    ASSERT_EQ(pieces.count(), whole.count()) << c.fixture;
    // Without an entry the loop below would compare nothing and still pass.
    ASSERT_GT(whole.count(), 0u);
    for (std::size_t i = 0; i < whole.count(); ++i) {
      auto a = whole.entryAt(i);
      auto b = pieces.entryAt(i);
      EXPECT_EQ(b->id(), a->id());
      EXPECT_EQ(b->text(), a->text());
      EXPECT_EQ(b->source(), a->source());
      EXPECT_EQ(b->screenName(), a->screenName());
      EXPECT_EQ(b->name(), a->name());
      EXPECT_EQ(b->profileImageUrl(), a->profileImageUrl());
      // Compares the stored number, which is stricter than comparing the printed date.
      EXPECT_EQ(b->createdAt().value, a->createdAt().value);
      EXPECT_EQ(b->favorited(), a->favorited());
    }
    EXPECT_EQ(pieces.sinceId(), whole.sinceId());
  }
}

}  // namespace
