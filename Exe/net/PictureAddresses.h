// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The profile pictures downloaded while the program runs, by address: users whose pictures share
// one address (a server's default picture, a picture kept once for several accounts) share its
// file instead of each downloading it again. Safe from several threads.
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

class PictureAddresses {
 public:
  // The file a picture at url was downloaded to, when it is in cacheFolder.
  std::optional<std::u16string> fileOf(std::u16string_view url,
                                       std::u16string_view cacheFolder) const;
  void remember(std::u16string_view url, std::u16string_view filePath);
  void forget(std::u16string_view url);

 private:
  mutable std::mutex mutex_;
  std::unordered_map<std::u16string, std::u16string> files_;
};
