// SPDX-License-Identifier: GPL-3.0-or-later
// A search answer is JSON, read through the same handler as the XML timelines: the peer's search
// for a tag gives the very records its XML timeline of that tag gives, and a JSON answer that is
// no timeline fails without touching what the store held.
#include <gtest/gtest.h>

#include <string>

#include "Exe/timeline/TimelineStore.h"
#include "ParserTestSupport.h"
#include "Platform/json/JsonElements.h"

namespace {

using parsertest::dateText;
using parsertest::readFixture;

HRESULT parseJson(TimelineStore& store, const std::string& document) {
  return json::parseBufferAsElements(document, store, u"statuses", u"status");
}

TEST(SearchAnswerTest, TheJsonSearchGivesTheRecordsOfTheXmlTimelineOfTheSameStatuses) {
  TimelineStore fromXml(TimelineKind::Tag);
  ASSERT_EQ(parsertest::parse(fromXml,
                              readFixture("peer/extras/statusnet_tags_timeline-quorbitmeet.xml")),
            S_OK);
  TimelineStore fromJson(TimelineKind::Search);
  ASSERT_EQ(parseJson(fromJson, readFixture("peer/extras/search-quorbitmeet.json")), S_OK);

  ASSERT_EQ(fromJson.count(), 2u);
  ASSERT_EQ(fromXml.count(), fromJson.count());
  for (std::size_t i = 0; i < fromJson.count(); ++i) {
    const auto& x = *fromXml.entryAt(i);
    const auto& j = *fromJson.entryAt(i);
    EXPECT_EQ(j.id(), x.id());
    EXPECT_EQ(j.screenName(), x.screenName());
    EXPECT_EQ(j.name(), x.name());
    EXPECT_EQ(j.text(), x.text());
    EXPECT_EQ(j.source(), x.source());
    EXPECT_EQ(j.profileImageUrl(), x.profileImageUrl()) << "the JSON escapes its slashes";
    EXPECT_EQ(j.inReplyToId(), x.inReplyToId());
    EXPECT_EQ(j.conversationId(), x.conversationId());
    EXPECT_EQ(dateText(j.createdAt()), dateText(x.createdAt()));
  }
  EXPECT_EQ(fromJson.entryAt(0)->id(), u"22");
  EXPECT_EQ(fromJson.entryAt(0)->inReplyToId(), u"21");
  EXPECT_EQ(fromJson.entryAt(1)->conversationId(), u"15");
  EXPECT_EQ(fromJson.sinceId(), std::u16string(u"22"));
}

TEST(SearchAnswerTest, IdsBeyondDoublePrecisionStayExact) {
  TimelineStore store(TimelineKind::Search);
  // 2^53 + 1 cannot be held by a double: read as one it would come back as ...992.
  ASSERT_EQ(
      parseJson(store, R"([{"id":9007199254740993,"text":"x","user":{"id":1,"screen_name":"a"},
                                  "created_at":"Wed Dec 30 01:15:30 +0000 2026"}])"),
      S_OK);
  ASSERT_EQ(store.count(), 1u);
  EXPECT_EQ(store.entryAt(0)->id(), u"9007199254740993");
  EXPECT_EQ(store.entryAt(0)->screenName(), u"a");
}

TEST(SearchAnswerTest, AnswersThatAreNoTimelineFailAndLeaveNothingHalfRead) {
  struct Case {
    const char* what;
    std::string document;
    HRESULT expected;
    std::size_t count;
  };
  const Case cases[] = {
      {"cut short", R"([{"id":1,"text":"a"},{"id":2,"te)", E_FAIL, 0},
      {"not JSON", "<statuses/>", E_FAIL, 0},
      {"nested deeper than any answer", std::string(200, '[') + std::string(200, ']'), E_FAIL, 0},
      // The handler's own rule: an entry inside an entry is no timeline.
      {"an entry inside an entry", R"([{"id":1,"status":{"id":2}}])", E_FAIL, 0},
      {"the error object of a refusal", R"({"error":"No search query given."})", S_OK, 0},
      {"empty", "[]", S_OK, 0},
  };
  for (const Case& c : cases) {
    TimelineStore store(TimelineKind::Search);
    EXPECT_EQ(parseJson(store, c.document), c.expected) << c.what;
    EXPECT_EQ(store.count(), c.count) << c.what;
  }
}

}  // namespace
