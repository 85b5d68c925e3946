// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "Platform/res/StringTable.h"

namespace {

TEST(StringTable, ReadsLinesWithEscapesCommentsAndLineEnds) {
  res::StringMap table;
  ASSERT_TRUE(
      res::parseStringTable("\xEF\xBB\xBF# comment\n"
                            "\n"
                            "150\tQuorbit\r\n"
                            "151\tTab\\there, line\\nbreak, back\\\\slash\n"
                            "152\t\n"
                            "153\t  spaces kept  \n"
                            "154\tGr\xC3\xBC\xC3\x9F"
                            "e \xE2\x80\x94 \xF0\x9F\x98\x80",
                            table));
  // The comment and the blank line add nothing, but 152 counts although its text is empty.
  EXPECT_EQ(table.size(), 5u);
  EXPECT_EQ(table[150], u"Quorbit");
  EXPECT_EQ(table[151], u"Tab\there, line\nbreak, back\\slash");
  EXPECT_EQ(table[152], u"");
  EXPECT_EQ(table[153], u"  spaces kept  ");
  // The last line has no line end and is still read.
  EXPECT_EQ(table[154], u"Grüße — \U0001F600");
}

TEST(StringTable, RefusesMalformedTablesWhole) {
  const char* bad[] = {
      "150 Quorbit\n",              // no tab
      "\tQuorbit\n",                // no id
      "15x\tQuorbit\n",             // id with letters
      "-1\tQuorbit\n",              // negative id
      "99999999999\tQuorbit\n",     // id beyond int
      "150\tA\n150\tB\n",           // duplicate id
      "150\tbad \\q escape\n",      // unknown escape
      "150\ttrailing backslash\\",  // escape cut off
  };
  for (const char* input : bad) {
    // The stale entry shows that a refusal empties the map, including lines already read, such as
    // 150 before its duplicate.
    res::StringMap table{{1, u"stale"}};
    EXPECT_FALSE(res::parseStringTable(input, table)) << input;
    EXPECT_TRUE(table.empty()) << input;
  }
}

}  // namespace
