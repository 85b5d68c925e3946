// SPDX-License-Identifier: GPL-3.0-or-later
// Taking a deleted entry out of a saved answer: only that entry's bytes (and the white space before
// it) leave; entries nested deeper, ids of users and retweeted statuses, and markup that merely
// looks like an entry are never taken for it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "Exe/timeline/AnswerEntryRemoval.h"
#include "Platform/base/Text.h"

namespace {

namespace fs = std::filesystem;

// The XML comment holds a status with id 1 and the root's note attribute holds a quoted ">". A
// search that read comments as markup would match the wrong status, and one that ended a tag at
// the first ">" would stop inside the attribute.
const std::string kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!-- <status><id>1</id></status> -->\n"
    "<statuses type=\"array\" note='a > b'>";
// The nested status with id 3 closes before its parent does, so the entry ends only at the
// matching end tag. Each entry string starts with its own line break, which lets the expected
// results be plain joins of the pieces that stay.
const std::string kFirst =
    "\n<status>\n  <id>1</id>\n  <text>one &lt;status&gt;</text>\n"
    "  <user><id>2</id><status><id>3</id></status></user>\n</status>";
// The entry's own id comes after another element and has spaces around it. The retweeted id 1
// repeats the first entry's id, and the CDATA text holds an end tag that would close the entry too
// early if read as markup.
const std::string kSecond =
    "\n<status>\n  <created_at>x</created_at>\n  <id> 2 </id>\n"
    "  <retweeted_status><id>1</id></retweeted_status>\n"
    "  <text><![CDATA[</status><id>4</id>]]></text>\n</status>";
const std::string kThird = "\n<georss:status>\n  <id>5</id>\n</georss:status>";
const std::string kTail = "\n</statuses>\n";

std::string readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(AnswerEntryRemoval, OnlyTheEntryWithThatOwnIdLeaves) {
  const std::string answer = kHead + kFirst + kSecond + kThird + kTail;
  struct Case {
    const char* name;
    const char* id;
    bool found;
    std::string rest;
  } cases[] = {
      {"first", "1", true, kHead + kSecond + kThird + kTail},
      {"id with spaces around it", "2", true, kHead + kFirst + kThird + kTail},
      {"prefixed element name", "5", true, kHead + kFirst + kSecond + kTail},
      {"a status inside a user", "3", false, answer},
      {"in character data only", "4", false, answer},
      {"no such entry", "9", false, answer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::size_t begin = 0, end = 0;
    ASSERT_EQ(FindAnswerEntry(answer, "status", c.id, begin, end), c.found);
    // begin and end form a half-open range. It has to take in the line break before the entry, or
    // the joined strings would not match.
    std::string rest = answer;
    if (c.found) rest.erase(begin, end - begin);
    EXPECT_EQ(rest, c.rest);
  }
  std::size_t begin = 0, end = 0;
  EXPECT_FALSE(FindAnswerEntry(answer, "direct_message", "1", begin, end));
  // A cut answer is left alone rather than guessed at.
  EXPECT_FALSE(FindAnswerEntry(answer.substr(0, kHead.size() + 20), "status", "1", begin, end));
  // Here the id is complete and only the last ">" is absent, so a matching id is not enough
  // without a whole end tag.
  EXPECT_FALSE(FindAnswerEntry("<statuses><status><id>1</id></status", "status", "1", begin, end));
}

TEST(AnswerEntryRemoval, RewritesTheSavedFileInOneStep) {
  const fs::path folder =
      fs::temp_directory_path() / ("quorbit-answer-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const fs::path file = folder / "Tweets.xml";
  // Overwriting copes with a folder left by an aborted run that had the same process id.
  fs::copy_file(QUORBIT_FIXTURES_DIR "/real/home_timeline-retweet.xml", file,
                fs::copy_options::overwrite_existing);
  const std::string before = readAll(file);
  const std::u16string path = file.u16string();

  // The retweeted original's id is not the entry's.
  EXPECT_EQ(RemoveAnswerEntry(path, u"status", u"26134450146"), S_FALSE);
  EXPECT_EQ(readAll(file), before);
  EXPECT_EQ(RemoveAnswerEntry(path, u"status", u"26136741809"), S_OK);
  EXPECT_EQ(readAll(file),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<statuses type=\"array\">\n</statuses>");
  EXPECT_FALSE(fs::exists(folder / "Tweets.xml.part"));
  EXPECT_EQ(RemoveAnswerEntry((folder / "missing.xml").u16string(), u"status", u"1"), E_FAIL);
  EXPECT_EQ(RemoveAnswerEntry(path, u"status", u""), E_INVALIDARG);
  fs::remove_all(folder);
}

}  // namespace
