// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utils/media/CachePurge.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <string>

#include "Platform/base/Text.h"
#include "Shared/ui/WaitCursor.h"
#include "Utils/media/MediaEntries.h"

namespace media {

namespace {

// Seconds between 1 January 1601 and 1 January 1970.
constexpr std::uint64_t kEpochDifference = 11'644'473'600ull;
constexpr std::size_t kMaxPathChars = 260;
constexpr std::size_t kPatternChars = 3;  // the "*.*" the listing is asked for

// Shifts the epoch, then scales to 100-nanosecond units: 0 seconds and 250 nanoseconds give
// 116,444,736,000,000,002, the odd 50 nanoseconds being dropped.
FileTime toFileTime(std::int64_t seconds, std::uint32_t nanoseconds) {
  return (static_cast<std::uint64_t>(seconds) + kEpochDifference) * 10'000'000ull +
         nanoseconds / 100;
}

struct EntryInfo {
  bool regularFile = false;
  std::uint64_t size = 0;
  FileTime created = 0;
};

bool describe(int dir, const char* name, EntryInfo& info) {
  struct statx st;
  if (::statx(dir, name, AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT,
              STATX_TYPE | STATX_SIZE | STATX_BTIME | STATX_CTIME, &st) != 0) {
    return false;
  }
  // statx may leave out fields it was asked for; stx_mask tells which ones were filled in.
  info.regularFile = (st.stx_mask & STATX_TYPE) && S_ISREG(st.stx_mode);
  info.size = st.stx_size;
  const statx_timestamp& t = (st.stx_mask & STATX_BTIME) ? st.stx_btime : st.stx_ctime;
  info.created = toFileTime(t.tv_sec, t.tv_nsec);
  return true;
}

bool mustGo(const char* name, const EntryInfo& info, bool deleteEveryFile, FileTime now) {
  // Answer files: the XML answers and the JSON of a search.
  return std::strstr(name, ".xml") != nullptr || std::strstr(name, ".json") != nullptr ||
         deleteEveryFile || now - info.created >= kThreeDays;
}

// One pass over the folder; returns the bytes of the files it kept.
std::uint64_t purgePass(int dir, bool deleteEveryFile, FileTime now) {
  // Opening "." anew gives each pass its own read position, so a second pass starts at the first
  // entry; closedir then closes this descriptor and leaves dir open.
  int listingFd = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listingFd < 0) return 0;
  DIR* listing = ::fdopendir(listingFd);
  if (!listing) {
    ::close(listingFd);
    return 0;
  }
  std::uint64_t kept = 0;
  while (dirent* entry = ::readdir(listing)) {
    const char* name = entry->d_name;
    if (name[0] == '.') continue;
    EntryInfo info;
    // Entries skipped here add nothing to the kept total.
    if (!describe(dir, name, info) || !info.regularFile) continue;
    if (mustGo(name, info, deleteEveryFile, now)) {
      ::unlinkat(dir, name, 0);  // removes the entry itself, never what it might point to
    } else {
      kept += info.size;
    }
  }
  ::closedir(listing);
  return kept;
}

}  // namespace

std::optional<FileTime> currentFileTime() {
  timespec now{};
  if (::clock_gettime(CLOCK_REALTIME, &now) != 0 || now.tv_sec < 0) return std::nullopt;
  return toFileTime(now.tv_sec, static_cast<std::uint32_t>(now.tv_nsec));
}

HRESULT purgeCacheFolder(std::u16string_view folder, bool deleteEveryFile, FileTime now) {
  if (folder.empty()) return S_OK;
  // Counted in UTF-16 units with the terminator: 256 characters still fit (256 + 3 + 1 = 260), 257
  // do not.
  if (folder.size() + kPatternChars + 1 > kMaxPathChars) return E_FAIL;
  // Without its trailing slashes, so that a folder that is itself a symbolic link is refused
  // rather than resolved.
  std::string path = text::toUtf8(folder);
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  int dir = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dir < 0) return S_OK;
  std::uint64_t kept = purgePass(dir, deleteEveryFile, now);
  // With 499,999 bytes kept the files stay; with 500,000 the second pass removes them.
  if (!deleteEveryFile && kept >= kKeptBytesLimit) purgePass(dir, true, now);
  ::close(dir);
  return S_OK;
}

}  // namespace media

HRESULT PurgeCache(const char16_t* folder, std::int32_t deleteEveryFile) {
  WaitCursor cursor;
  auto now = media::currentFileTime();
  if (!now) return E_FAIL;
  if (!folder) return E_INVALIDARG;
  return media::purgeCacheFolder(folder, deleteEveryFile != 0, *now);
}
