// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Clean-up of the account's cache folder: answer files go at once, other files once they are
// three days old, and everything when the files left would still take half a megabyte.
#include <cstdint>
#include <optional>
#include <string_view>

#include "Platform/base/Result.h"

namespace media {

// A moment as a count of 100-nanosecond units since 1 January 1601 (UTC), the unit the age rule
// is written in.
using FileTime = std::uint64_t;

inline constexpr FileTime kThreeDays = 72ull * 3600ull * 10'000'000ull;
inline constexpr std::uint64_t kKeptBytesLimit = 500'000;

// The system clock as a FileTime; empty when the clock cannot be read.
std::optional<FileTime> currentFileTime();

// Walks the files directly inside folder (a path ending in "/") and deletes those whose name
// contains ".xml", all of them with deleteEveryFile, or those whose age at now is at least
// kThreeDays. The age is measured from the file's birth time where the file system records one,
// otherwise from its last status change; an unsigned difference, so a file from the future counts
// as old. Names beginning with ".", folders and symbolic links are left alone and never followed;
// a folder whose last component is a symbolic link is not entered. When the files left total
// kKeptBytesLimit bytes or more, a second pass deletes them all.
//
// S_OK also for an empty path and for a folder that cannot be listed; E_FAIL when the folder
// with the listing pattern would not fit 260 characters. Files that cannot be deleted are skipped.
HRESULT purgeCacheFolder(std::u16string_view folder, bool deleteEveryFile, FileTime now);

}  // namespace media
