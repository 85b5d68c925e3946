// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shared by the avatar tests: a cache folder of its own, users, and a list double.
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Exe/net/AvatarWorker.h"
#include "Exe/timeline/UserItem.h"

class TempCache {
 public:
  TempCache() {
    char pattern[] = "/tmp/quorbit-avatar-XXXXXX";
    root_ = ::mkdtemp(pattern);
    std::filesystem::create_directory(root_ + "/cache");
  }
  ~TempCache() { std::filesystem::remove_all(root_); }
  TempCache(const TempCache&) = delete;
  TempCache& operator=(const TempCache&) = delete;

  // The cache folder with its final "/", inside a folder that holds nothing else.
  std::u16string folder() const {
    const std::string path = root_ + "/cache/";
    return std::u16string(path.begin(), path.end());
  }
  std::string folder8() const { return root_ + "/cache/"; }
  // Every file under the root, relative to it.
  std::vector<std::string> files() const {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root_)) {
      if (entry.is_regular_file()) {
        found.push_back(std::filesystem::relative(entry.path(), root_).string());
      }
    }
    return found;
  }

 private:
  std::string root_;
};

inline std::shared_ptr<UserItem> makeUser(const std::u16string& screenName,
                                          const std::u16string& imageUrl) {
  auto user = std::make_shared<UserItem>();
  user->setScreenName(screenName.c_str());
  user->setProfileImageUrl(imageUrl.c_str());
  return user;
}

// A list as the worker sees it; what it was asked to redraw is kept.
class FakeRows : public AvatarRows {
 public:
  explicit FakeRows(std::vector<std::shared_ptr<UserItem>> users) : users_(std::move(users)) {}

  std::vector<std::shared_ptr<UserItem>> users() override {
    std::lock_guard<std::mutex> guard(mutex_);
    ++asked_;
    return users_;
  }
  void redrawRows(const std::vector<ArrivedRow>& rows) override {
    std::lock_guard<std::mutex> guard(mutex_);
    for (const ArrivedRow& arrived : rows) redrawn_.push_back(arrived.row);
    ++batches_;
  }
  int batches() {
    std::lock_guard<std::mutex> guard(mutex_);
    return batches_;
  }
  std::shared_ptr<UserItem> user(std::size_t row) {
    std::lock_guard<std::mutex> guard(mutex_);
    return row < users_.size() ? users_[row] : nullptr;
  }
  // How often the rows were asked for.
  int asked() {
    std::lock_guard<std::mutex> guard(mutex_);
    return asked_;
  }
  void paintNow() override {
    std::lock_guard<std::mutex> guard(mutex_);
    ++paints_;
  }

  // A replacing refresh: the list lets go of its records.
  void replaceAll(std::vector<std::shared_ptr<UserItem>> users) {
    std::lock_guard<std::mutex> guard(mutex_);
    users_ = std::move(users);
  }
  std::vector<std::size_t> redrawn() {
    std::lock_guard<std::mutex> guard(mutex_);
    return redrawn_;
  }
  int paints() {
    std::lock_guard<std::mutex> guard(mutex_);
    return paints_;
  }

 private:
  std::mutex mutex_;
  std::vector<std::shared_ptr<UserItem>> users_;
  std::vector<std::size_t> redrawn_;
  int paints_ = 0;
  int asked_ = 0;
  int batches_ = 0;
};
