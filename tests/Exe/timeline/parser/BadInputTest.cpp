// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <string>

#include "Exe/timeline/TimelineStore.h"
#include "Exe/timeline/UserList.h"
#include "Exe/timeline/UserProfile.h"
#include "ParserTestSupport.h"
#include "Platform/base/Text.h"
#include "tests/support/AllocationCounter.h"

namespace {

using parsertest::parse;

const char kDate[] = "Sun May 04 21:59:52 +0000 2008";

// Everything but the id is fixed, so a test can tell by the id which entry it has in hand.
std::string entry(const std::string& id) {
  return "<status><created_at>" + std::string(kDate) + "</created_at><id>" + id +
         "</id><text>t</text><user><screen_name>u</screen_name></user></status>";
}

// The first entity holds 16 characters, and each of the nine that follow names the one before it
// ten times. Fully expanded, the last would be 16 times 10 to the ninth, or 16,000,000,000
// characters. Each name is one "a" longer than the one before. A normal entry stands first, as in
// the other documents.
std::string bomb() {
  std::string doc = "<?xml version=\"1.0\"?><!DOCTYPE s [<!ENTITY a \"aaaaaaaaaaaaaaaa\">";
  std::string previous = "a";
  for (int i = 0; i < 9; ++i) {
    const std::string name = previous + "a";
    doc += "<!ENTITY " + name + " \"";
    for (int j = 0; j < 10; ++j) doc += "&" + previous + ";";
    doc += "\">";
    previous = name;
  }
  return doc + "]><statuses>" + entry("1") + "<status><text>&" + previous + ";</text></status>" +
         "</statuses>";
}

struct Hostile {
  const char* name;
  std::string document;
  HRESULT result;
};

// Each begins with one complete entry, then goes wrong.
std::vector<Hostile> hostileTimelines() {
  const std::string head = "<statuses>" + entry("1");
  return {
      {"unclosed elements", head + "<status><id>2</id><text>x</status></statuses>", E_FAIL},
      {"truncated", head + "<status><id>2</id><te", E_FAIL},
      {"entity bomb", bomb(), E_FAIL},
      {"external entity",
       "<!DOCTYPE s [<!ENTITY e SYSTEM \"file:///etc/passwd\">]>" + head +
           "<status><text>&e;</text></status></statuses>",
       E_FAIL},
      {"invalid utf-8", head + "<status><text>\xC0\xAF</text></status></statuses>", E_FAIL},
      {"nested entries", head + "<status><id>2</id>" + entry("3") + "</status></statuses>", E_FAIL},
      // Thirty characters, the shape of a service date, with letters where the year stands.
      {"date with letters",
       head + "<status><created_at>Sun May 04 21:59:52 +0000 2OO8</created_at></status>"
              "</statuses>",
       E_FAIL},
      {"date of 31 characters",
       head + "<status><created_at>Sun May 04 21:59:52 +0000 20080</created_at></status>"
              "</statuses>",
       E_FAIL},
  };
}

TEST(BadInput, TimelineKeepsTheEntriesCompletedBeforeTheFault) {
  for (const Hostile& h : hostileTimelines()) {
    TimelineStore store(TimelineKind::Tweets);
    EXPECT_EQ(parse(store, h.document), h.result) << h.name;
    ASSERT_EQ(store.count(), 1u) << h.name;
    EXPECT_EQ(store.entryAt(0)->id(), u"1") << h.name;
    // An entry was kept, but a failed parse does not set sinceId from it.
    EXPECT_EQ(store.sinceId(), std::nullopt) << h.name;

    // The same store and reader read the next answer normally.
    EXPECT_EQ(parse(store, "<statuses>" + entry("5") + "</statuses>"), S_OK) << h.name;
    // Still 1 and not 2: the new parse replaces the entry kept from the failed one.
    ASSERT_EQ(store.count(), 1u);
    EXPECT_EQ(store.sinceId(), u"5") << h.name;
  }
}

TEST(BadInput, ProfileAndListFailCleanly) {
  const std::string user = "<user><screen_name>a</screen_name></user>";
  const Hostile cases[] = {
      {"unclosed", "<users>" + user + "<user><name>b</users>", E_FAIL},
      {"truncated", "<users>" + user + "<user><na", E_FAIL},
      {"invalid utf-8", "<users>" + user + "<user><name>\xFF</name></user></users>", E_FAIL},
      {"external entity",
       "<!DOCTYPE u [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><users>" + user +
           "<user><name>&e;</name></user></users>",
       E_FAIL},
      {"nested user", "<users>" + user + "<user><user></user></user></users>", E_FAIL},
  };
  for (const Hostile& h : cases) {
    UserList list;
    // A list treats a fault as a timeline does: the user completed before it stays, the one it
    // struck is not added.
    EXPECT_EQ(parse(list, h.document), h.result) << h.name;
    ASSERT_EQ(list.count(), 1u) << h.name;
    EXPECT_EQ(list.userAt(0)->screenName(), u"a") << h.name;
  }
  // A nested user is only a fault of a list page; the other documents are not XML at all.
  for (const Hostile& h : cases) {
    if (h.document.find("<user><user>") != std::string::npos) continue;
    UserProfile profile;
    EXPECT_EQ(parse(profile, h.document), E_FAIL) << h.name;
  }
  // The length is right, but the year holds the letter O twice, and that one bad date fails the
  // whole profile.
  UserProfile dated;
  EXPECT_EQ(parse(dated, "<user><created_at>Sun May 04 21:59:52 +0000 2OO8</created_at></user>"),
            E_FAIL);
}

TEST(BadInput, MissingOrUnreadableFileFails) {
  TimelineStore store(TimelineKind::Tweets);
  EXPECT_EQ(store.parseFile(u"/nonexistent/quorbit/Tweets.xml"), E_FAIL);
  // An empty path counts as a bad argument. A missing file, a directory and a file without content
  // are failed reads and give E_FAIL.
  EXPECT_EQ(store.parseFile(u""), E_INVALIDARG);
  EXPECT_EQ(store.parseFile(text::fromUtf8(std::filesystem::temp_directory_path().string())),
            E_FAIL);

  const auto path = std::filesystem::temp_directory_path() / "quorbit-parser-empty.xml";
  std::ofstream(path).close();
  EXPECT_EQ(store.parseFile(text::fromUtf8(path.string())), E_FAIL);
  std::filesystem::remove(path);
}

TEST(BadInput, EveryFailingAllocationIsAnOutOfMemoryResult) {
  // Fail each allocation of a parse in turn: the parse reports it, and the store stays usable and
  // holds only whole entries.
  const std::string doc = parsertest::readFixture("peer/friends_timeline-count20-since_id9.xml");
  // A parse without any failure supplies the entries that the interrupted runs are measured
  // against.
  TimelineStore reference(TimelineKind::Tweets);
  ASSERT_EQ(parse(reference, doc), S_OK);
  // Run n makes the n-th allocation of the parse fail. The loop ends at the first n beyond the
  // number of allocations the parse makes: if it made 50, run 51 would return S_OK.
  for (long n = 1;; ++n) {
    TimelineStore store(TimelineKind::Tweets);
    testing_support::startCountingAllocations(n);
    const HRESULT hr = parse(store, doc);
    // Counting has to stop before the checks, because they may allocate memory themselves.
    testing_support::stopCountingAllocations();
    if (hr == S_OK) {
      EXPECT_GT(n, 1) << "a parse allocates, so the first runs must have failed";
      EXPECT_EQ(store.count(), reference.count());
      break;
    }
    ASSERT_EQ(hr, E_OUTOFMEMORY) << "allocation " << n;
    // What an interrupted run kept must be a leading part of the reference, in the same order and
    // with whole texts.
    for (std::size_t i = 0; i < store.count(); ++i) {
      EXPECT_EQ(store.entryAt(i)->id(), reference.entryAt(i)->id());
      EXPECT_EQ(store.entryAt(i)->text(), reference.entryAt(i)->text());
    }
    // Ends the test if no run ever succeeds, since the loop has no other bound.
    ASSERT_LT(n, 100000);
  }
}

}  // namespace
