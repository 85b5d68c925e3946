// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "Exe/net/CacheFileName.h"

namespace {

TEST(CacheFileName, RefusesWhatCouldLeaveTheCacheFolder) {
  for (std::u16string_view name : {u"alice", u"Bob_1", u"caf\u00e9", u"a.b"}) {
    EXPECT_TRUE(isSafeFileNamePart(name));
  }
  const std::u16string_view unsafe[] = {u"",     u"..",        u"../etc/passwd", u"a/b",   u"a\\b",
                                        u"x..y", {u"a\0b", 3}, u"line\nbreak",   u"\u007f"};
  for (std::u16string_view name : unsafe) {
    EXPECT_FALSE(isSafeFileNamePart(name));
  }
}

}  // namespace
