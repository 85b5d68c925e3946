// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A fresh private folder for one test, removed with everything in it.
#include <stdlib.h>

#include <filesystem>
#include <string>

class ShellTestFolder {
 public:
  ShellTestFolder() {
    char pattern[] = "/tmp/quorbit-shell-XXXXXX";
    path_ = ::mkdtemp(pattern);
  }
  ~ShellTestFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ShellTestFolder(const ShellTestFolder&) = delete;
  ShellTestFolder& operator=(const ShellTestFolder&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};
