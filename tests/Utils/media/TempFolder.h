// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fresh folder under the system's temporary folder, removed with everything in it at the end.
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

class TempFolder {
 public:
  TempFolder() {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("quorbit-media-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() { std::filesystem::remove_all(path_); }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  // The folder as the purge takes it: ending in "/".
  std::u16string folder() const { return utf16(path_.string() + "/"); }

  std::filesystem::path write(const std::string& name, std::size_t bytes) const {
    std::ofstream(path_ / name, std::ios::binary) << std::string(bytes, 'x');
    return path_ / name;
  }

  static std::u16string utf16(const std::string& ascii) { return {ascii.begin(), ascii.end()}; }

 private:
  std::filesystem::path path_;
};
