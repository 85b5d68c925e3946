// SPDX-License-Identifier: GPL-3.0-or-later
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "TempFolder.h"
#include "Utils/media/CachePurge.h"
#include "Utils/media/MediaEntries.h"

namespace {

namespace fs = std::filesystem;
using media::FileTime;

constexpr FileTime kHour = 3600ull * 10'000'000ull;

// The moment the purge measures a file's age from: its birth time, or its last status change
// where the file system keeps no birth time. Neither can be set from user space (utimensat only
// moves the access and modification times), so the tests move the purge's clock instead.
FileTime createdAt(const fs::path& path) {
  struct statx st;
  EXPECT_EQ(::statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_BTIME | STATX_CTIME, &st),
            0);
  const statx_timestamp& t = (st.stx_mask & STATX_BTIME) ? st.stx_btime : st.stx_ctime;
  return (static_cast<FileTime>(t.tv_sec) + 11'644'473'600ull) * 10'000'000ull + t.tv_nsec / 100;
}

TEST(CachePurge, AnswerFilesGoWhateverTheirAge) {
  TempFolder cache;
  // An hour on, so that the files made after the first are not from the purge's future.
  auto fresh = createdAt(cache.write("avatar.png", 10)) + kHour;
  cache.write("timeline.xml.tmp", 10);
  cache.write("friends.xml", 10);
  cache.write("upper.XML", 10);  // the name test is case-sensitive
  EXPECT_EQ(media::purgeCacheFolder(cache.folder(), false, fresh), S_OK);
  EXPECT_TRUE(fs::exists(cache / "avatar.png"));
  EXPECT_TRUE(fs::exists(cache / "upper.XML"));
  EXPECT_FALSE(fs::exists(cache / "timeline.xml.tmp"));
  EXPECT_FALSE(fs::exists(cache / "friends.xml"));
}

TEST(CachePurge, AgeIsCountedFromCreationAtThreeDays) {
  struct Case {
    const char* what;
    std::int64_t offset;  // the purge's clock relative to the file's creation, 100 ns units
    bool deleted;
  };
  const Case cases[] = {
      {"71 hours old", static_cast<std::int64_t>(71 * kHour), false},
      {"one tick short of 72 hours", static_cast<std::int64_t>(72 * kHour) - 1, false},
      {"exactly 72 hours old", static_cast<std::int64_t>(72 * kHour), true},
      {"created an hour in the future", -static_cast<std::int64_t>(kHour), true},
  };
  for (const Case& c : cases) {
    TempFolder cache;
    auto file = cache.write("avatar.png", 10);
    EXPECT_EQ(media::purgeCacheFolder(cache.folder(), false, createdAt(file) + c.offset), S_OK);
    EXPECT_EQ(!fs::exists(file), c.deleted) << c.what;
  }
}

TEST(CachePurge, AnOldModificationTimeDoesNotMakeAFileOld) {
  TempFolder cache;
  auto file = cache.write("avatar.png", 10);
  const timespec tenDaysAgo[2] = {{::time(nullptr) - 10 * 86400, 0},
                                  {::time(nullptr) - 10 * 86400, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), tenDaysAgo, 0), 0);
  EXPECT_EQ(media::purgeCacheFolder(cache.folder(), false, createdAt(file) + kHour), S_OK);
  EXPECT_TRUE(fs::exists(file));
}

TEST(CachePurge, KeptFilesOfHalfAMegabyteOrMoreAreAllDeleted) {
  for (std::size_t total : {499'999u, 500'000u}) {
    TempFolder cache;
    auto now = createdAt(cache.write("a.png", total - 1)) + kHour;
    cache.write("b.png", 1);
    cache.write(".settings", 700'000);  // dot files neither count nor go
    fs::create_directory(cache / "sub");
    cache.write("sub/inner.xml", 10);  // nothing below a subfolder is touched
    EXPECT_EQ(media::purgeCacheFolder(cache.folder(), false, now), S_OK);
    bool emptied = total >= 500'000;
    EXPECT_EQ(!fs::exists(cache / "a.png"), emptied) << total;
    EXPECT_EQ(!fs::exists(cache / "b.png"), emptied) << total;
    EXPECT_TRUE(fs::exists(cache / ".settings"));
    EXPECT_TRUE(fs::exists(cache / "sub/inner.xml"));
  }
}

TEST(CachePurge, SymbolicLinksAreNeverFollowedNorLeftThrough) {
  TempFolder outside;
  auto precious = outside.write("precious.xml", 10);
  TempFolder cache;
  fs::create_symlink(precious, cache / "link.xml");
  fs::create_directory_symlink(outside.path(), cache / "linked-folder");
  auto now = createdAt(precious) + 100 * kHour;
  EXPECT_EQ(media::purgeCacheFolder(cache.folder(), true, now), S_OK);
  EXPECT_TRUE(fs::exists(precious));
  EXPECT_TRUE(fs::is_symlink(cache / "link.xml"));

  // A cache folder that is itself a link is not entered, with or without the trailing slash.
  fs::create_directory_symlink(outside.path(), cache / "alias");
  EXPECT_EQ(media::purgeCacheFolder(TempFolder::utf16((cache / "alias").string() + "/"), true, now),
            S_OK);
  EXPECT_EQ(media::purgeCacheFolder(TempFolder::utf16((cache / "alias").string()), true, now),
            S_OK);
  EXPECT_TRUE(fs::exists(precious));
}

TEST(CachePurge, EntryArguments) {
  EXPECT_EQ(PurgeCache(nullptr, 0), E_INVALIDARG);
  EXPECT_EQ(PurgeCache(u"", 1), S_OK);
  EXPECT_EQ(PurgeCache(u"/nonexistent/quorbit-cache/", 1), S_OK);
  std::u16string longest(256, u'a');  // with "*.*" and its terminator, 260 characters
  EXPECT_EQ(PurgeCache((longest + u"/").c_str(), 1), E_FAIL);
  EXPECT_EQ(PurgeCache(longest.c_str(), 1), S_OK);

  TempFolder cache;
  cache.write("avatar.png", 10);
  EXPECT_EQ(PurgeCache(cache.folder().c_str(), 1), S_OK);
  EXPECT_FALSE(fs::exists(cache / "avatar.png"));
}

}  // namespace
