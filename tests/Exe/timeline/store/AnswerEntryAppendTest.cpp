// SPDX-License-Identifier: GPL-3.0-or-later
// Adding an older page to a saved answer: the page's entries land after the last entry, inside
// the root, whatever the declaration, comments or attributes around them hold; anything that is
// not such an answer leaves the saved one as it was.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "Exe/timeline/AnswerEntryAppend.h"

namespace {

namespace fs = std::filesystem;

const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
const std::string kEntries = "\n<status><id>9</id></status>\n<status><id>8</id></status>";
const std::string kOlder = "\n<status><id>7</id></status>\n<status><id>6</id></status>";

TEST(AnswerEntryAppend, ThePageGoesAfterTheLastEntryInsideTheRoot) {
  const std::string answer =
      kDeclaration + "<statuses type=\"array\">" + kEntries + "\n</statuses>\n";
  struct Case {
    const char* name;
    std::string answer;
    std::string older;
    bool appended;
    std::string result;
  } cases[] = {
      {"plain", answer, kDeclaration + "<statuses type=\"array\">" + kOlder + "\n</statuses>\n",
       true, kDeclaration + "<statuses type=\"array\">" + kEntries + kOlder + "\n</statuses>\n"},
      {"comment and a quoted > before the page's root", answer,
       kDeclaration + "<!-- <statuses> -->\n<statuses note='a > b'>" + kOlder + "</statuses>", true,
       kDeclaration + "<statuses type=\"array\">" + kEntries + kOlder + "\n</statuses>\n"},
      {"a page without entries", answer, kDeclaration + "<statuses type=\"array\"/>", false,
       answer},
      {"a page that is no document", answer, "not xml", false, answer},
      {"a saved answer cut off before its root ends", kDeclaration + "<statuses>", kOlder, false,
       kDeclaration + "<statuses>"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(AppendAnswerText(c.answer, c.older), c.appended);
    EXPECT_EQ(c.answer, c.result);
  }
}

TEST(AnswerEntryAppend, TheFileIsReplacedWholeOrLeftAlone) {
  const fs::path folder = fs::temp_directory_path() / ("append-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const fs::path saved = folder / "Tweets.xml";
  const fs::path older = folder / "Tweets_Older.xml";
  const auto write = [](const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  };
  const auto read = [](const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  };
  EXPECT_EQ(AppendAnswerEntries(saved.u16string(), older.u16string()), S_FALSE);  // none saved
  write(saved, "<statuses>" + kEntries + "</statuses>");
  write(older, "<statuses>" + kOlder + "</statuses>");
  EXPECT_EQ(AppendAnswerEntries(saved.u16string(), older.u16string()), S_OK);
  EXPECT_EQ(read(saved), "<statuses>" + kEntries + kOlder + "</statuses>");
  write(older, "<statuses/>");
  EXPECT_EQ(AppendAnswerEntries(saved.u16string(), older.u16string()), E_FAIL);
  EXPECT_EQ(read(saved), "<statuses>" + kEntries + kOlder + "</statuses>");
  EXPECT_FALSE(fs::exists(folder / "Tweets.xml.part"));
  fs::remove_all(folder);
}

}  // namespace
