// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "Exe/timeline/RowText.h"

namespace {

// A 7 MB status once took minutes to lay out in its row: a row gets its beginning only.
TEST(RowTextTest, ALongTextIsCutWithAnEllipsisAndAShortOneKept) {
  const std::u16string huge(7 * 1024 * 1024, u'a');
  const std::u16string row = RowText(huge);
  EXPECT_EQ(row.size(), kRowTextChars + 1);
  EXPECT_EQ(row.back(), u'\u2026');

  const std::u16string exact(kRowTextChars, u'b');
  EXPECT_EQ(RowText(exact), exact);

  // A character beyond the basic plane across the cut goes whole.
  std::u16string pairs(kRowTextChars - 1, u'c');
  pairs += u"\U0001F600\U0001F600";
  const std::u16string cut = RowText(pairs);
  EXPECT_EQ(cut, std::u16string(kRowTextChars - 1, u'c') + u"\u2026");
}

}  // namespace
