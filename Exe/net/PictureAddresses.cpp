// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/net/PictureAddresses.h"

std::optional<std::u16string> PictureAddresses::fileOf(std::u16string_view url,
                                                       std::u16string_view cacheFolder) const {
  std::lock_guard<std::mutex> guard(mutex_);
  const auto found = files_.find(std::u16string(url));
  if (found == files_.end() || found->second.compare(0, cacheFolder.size(), cacheFolder) != 0) {
    return std::nullopt;
  }
  return found->second;
}

void PictureAddresses::remember(std::u16string_view url, std::u16string_view filePath) {
  std::lock_guard<std::mutex> guard(mutex_);
  files_[std::u16string(url)] = std::u16string(filePath);
}

void PictureAddresses::forget(std::u16string_view url) {
  std::lock_guard<std::mutex> guard(mutex_);
  files_.erase(std::u16string(url));
}
