// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "Platform/base/Text.h"

namespace {

TEST(Text, Utf8RoundTripKeepsSupplementaryCharacters) {
  std::u16string s = u"caf\u00e9 \u20ac \U0001F600";
  EXPECT_EQ(text::fromUtf8(text::toUtf8(s)), s);
}

TEST(Text, InvalidUtf8BecomesReplacementCharacters) {
  // One replacement stands for each ill-formed piece, not for each string: C0 can never start a
  // sequence and ED takes no A0 after it, so those bytes count singly, while E2 82 is a proper
  // start cut short and counts once.
  struct Case {
    const char* bytes;
    std::u16string expected;
  } cases[] = {
      {"a\xff"
       "b",
       u"a\ufffdb"},
      {"\xc0\xaf", u"\ufffd\ufffd"},            // overlong slash
      {"\xed\xa0\x80", u"\ufffd\ufffd\ufffd"},  // encoded surrogate
      {"\xe2\x82", u"\ufffd"},                  // truncated sequence
  };
  for (const Case& c : cases) EXPECT_EQ(text::fromUtf8(c.bytes), c.expected) << c.bytes;
}

TEST(Text, Latin1IsLossless) {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
  EXPECT_EQ(text::toLatin1(text::fromLatin1(bytes)), bytes);
}

TEST(Text, FormatFillsPlaceholdersInOrderAndRejectsMismatches) {
  EXPECT_EQ(text::formatted(u"%d of %s (100%%)", {std::int64_t{3}, std::u16string_view(u"bob")}),
            u"3 of bob (100%)");
  std::u16string out = u"old";
  EXPECT_FALSE(text::format(out, u"%s and %s", {std::u16string_view(u"one")}));
  // A failed format empties the output, so the old text is gone.
  EXPECT_TRUE(out.empty());
  EXPECT_FALSE(text::format(out, u"%d", {std::u16string_view(u"x")}));
}

TEST(Text, ParseDecimalSkipsSpaceAndSaturates) {
  EXPECT_EQ(text::parseDecimal(u"  42abc"), 42);
  EXPECT_EQ(text::parseDecimal(u"-7"), -7);
  EXPECT_EQ(text::parseDecimal(u"x1"), 0);
  EXPECT_EQ(text::parseDecimal(u"99999999999"), INT32_MAX);
  EXPECT_EQ(text::parseDecimal(u"-99999999999"), INT32_MIN);
}

TEST(Text, ReplaceAllAndCaseInsensitiveNames) {
  std::u16string s = u"a&lt;b&lt;c";
  text::replaceAll(s, u"&lt;", u"<");
  EXPECT_EQ(s, u"a<b<c");
  EXPECT_TRUE(text::equalsIgnoreCase(u"Alice", u"aLICE"));
  EXPECT_FALSE(text::equalsIgnoreCase(u"alice", u"alicf"));
}

}  // namespace
