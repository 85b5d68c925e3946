// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A stand-in for the desktop's opener: an "xdg-open" put first on PATH that writes its one argument
// to a file. The opener is started and not waited for, so opened() polls for that file.
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

class RecordingOpener {
 public:
  RecordingOpener() {
    dir_ = std::filesystem::temp_directory_path() /
           ("quorbit-opener-" + std::to_string(::getpid()) + "-" + std::to_string(++count()));
    std::filesystem::create_directories(dir_);
    const char* path = ::getenv("PATH");
    savedPath_ = path ? path : "";
    const std::filesystem::path tool = dir_ / "xdg-open";
    std::ofstream(tool) << "#!/bin/sh\nprintf '%s' \"$1\" > \"" << (dir_ / "arg.part").string()
                        << "\"\nmv \"" << (dir_ / "arg.part").string() << "\" \""
                        << (dir_ / "arg").string() << "\"\n";
    std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
    ::setenv("PATH", (dir_.string() + ":" + savedPath_).c_str(), 1);
  }
  ~RecordingOpener() {
    ::setenv("PATH", savedPath_.c_str(), 1);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  RecordingOpener(const RecordingOpener&) = delete;
  RecordingOpener& operator=(const RecordingOpener&) = delete;

  // No opener anywhere on PATH while this holds.
  void hideEveryOpener() { ::setenv("PATH", (dir_ / "none").c_str(), 1); }

  // The address the opener was last given (and forgets it); empty when none came within limit.
  std::string opened(std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    const std::filesystem::path arg = dir_ / "arg";
    while (!std::filesystem::exists(arg)) {
      if (std::chrono::steady_clock::now() > end) return {};
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::ifstream in(arg);
    std::stringstream text;
    text << in.rdbuf();
    in.close();
    std::filesystem::remove(arg);
    return text.str();
  }

 private:
  static int& count() {
    static int n = 0;
    return n;
  }
  std::filesystem::path dir_;
  std::string savedPath_;
};
