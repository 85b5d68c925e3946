/*
 * Pins how appendQueryValue percent-encodes text for a query and which names isSafeFileNamePart
 * lets into a file name. Both tests are plain tables of inputs and need no server or files.
 */
#include <gtest/gtest.h>

#include "Exe/net/CacheFileName.h"
#include "Exe/net/QueryValue.h"

namespace {

TEST(QueryValue, KeepsUnreservedCharactersAndEncodesTheRestAsUtf8) {
  const std::pair<std::u16string_view, std::u16string_view> cases[] = {
      {u"Alice_99", u"Alice_99"},
      {u"-1", u"-1"},
      {u"1300000000000000000", u"1300000000000000000"},
      {u"a.b~c", u"a.b~c"},
      {u"bob&user_b=eve", u"bob%26user_b%3Deve"},
      {u"a b/c?d#e%", u"a%20b%2Fc%3Fd%23e%25"},
      {u"caf\u00e9", u"caf%C3%A9"},
      {u"\u6771\u4eac", u"%E6%9D%B1%E4%BA%AC"},
  };
  for (const auto& [value, encoded] : cases) {
    // The text already present shows that the value is appended and that what stood before it is
    // left alone.
    std::u16string out = u"q=";
    appendQueryValue(out, value);
    EXPECT_EQ(out, u"q=" + std::u16string(encoded));
  }
}

TEST(CacheFileName, RefusesWhatCouldLeaveTheCacheFolder) {
  for (std::u16string_view name : {u"alice", u"Bob_1", u"caf\u00e9", u"a.b"}) {
    EXPECT_TRUE(isSafeFileNamePart(name));
  }
  // The explicit length 3 keeps the embedded null in the view; without it the name would end after
  // the first letter.
  const std::u16string_view unsafe[] = {u"",     u"..",        u"../etc/passwd", u"a/b",   u"a\\b",
                                        u"x..y", {u"a\0b", 3}, u"line\nbreak",   u"\u007f"};
  for (std::u16string_view name : unsafe) {
    EXPECT_FALSE(isSafeFileNamePart(name));
  }
}

}  // namespace
