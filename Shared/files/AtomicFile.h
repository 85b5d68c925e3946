// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small files that must outlive a crash: each is written whole to a temporary file readable by the
// user alone (0600), flushed to the disk and renamed over the old one, so a kill at any moment
// leaves either the old content or the new, never a mix; the folder's entry is flushed too.
#include <optional>
#include <string>
#include <string_view>

namespace files {

// Replaces the file at path, within folder, by bytes. False when it could not be written (the old
// file is then still there).
bool replaceAtomically(const std::string& folder, const std::string& path, std::string_view bytes);
// Removes the file at path within folder; true also when there was none.
bool removeDurably(const std::string& folder, const std::string& path);
// The whole file at path, at most maxBytes of it; none when it cannot be read or is longer.
std::optional<std::string> readSmallFile(const std::string& path, std::size_t maxBytes);

}  // namespace files
