// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A registry file (and protection key) of its own for one test, in a fresh temporary folder.
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "Platform/registry/UserStore.h"

class TempRegistry {
 public:
  TempRegistry() {
    char pattern[] = "/tmp/quorbit-registry-XXXXXX";
    folder_ = ::mkdtemp(pattern);
    registry::useStoreAt(storePath());
  }
  ~TempRegistry() {
    registry::useStoreAt(folder_ + "/closed/registry.db");
    std::filesystem::remove_all(folder_);
  }
  TempRegistry(const TempRegistry&) = delete;
  TempRegistry& operator=(const TempRegistry&) = delete;

  const std::string& folder() const { return folder_; }
  std::string storePath() const { return folder_ + "/registry.db"; }

 private:
  std::string folder_;
};
