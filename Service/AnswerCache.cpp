// SPDX-License-Identifier: GPL-3.0-or-later
#include "Service/AnswerCache.h"

#include <utility>

#include "Service/PasswordHash.h"

namespace quorbit::service {

AnswerCache::AnswerCache() : salt_(PasswordHash::newSalt()) {}

std::string AnswerCache::key(const std::string& method, const std::string& target,
                             const std::string& authorization) const {
  std::string key = method;
  key += ' ';
  key += target;
  key += ' ';
  key += PasswordHash::hash(authorization, salt_);
  return key;
}

std::shared_ptr<const AnswerCache::Answer> AnswerCache::find(const std::string& key,
                                                             std::uint64_t dataVersion) {
  std::lock_guard<std::mutex> guard(lock_);
  follow(dataVersion);
  if (dataVersion != version_) return nullptr;
  const auto found = answers_.find(key);
  return found == answers_.end() ? nullptr : found->second;
}

void AnswerCache::keep(const std::string& key, std::uint64_t dataVersion, Answer answer) {
  std::lock_guard<std::mutex> guard(lock_);
  follow(dataVersion);
  if (dataVersion != version_) return;
  if (bytes_ + answer.body.size() > kMaxBytes) {
    answers_.clear();
    bytes_ = 0;
  }
  const std::size_t size = answer.body.size();
  auto [at, added] = answers_.try_emplace(key, nullptr);
  if (!added) bytes_ -= at->second->body.size();
  at->second = std::make_shared<const Answer>(std::move(answer));
  bytes_ += size;
}

void AnswerCache::follow(std::uint64_t dataVersion) {
  if (dataVersion <= version_) return;
  answers_.clear();
  bytes_ = 0;
  version_ = dataVersion;
}

}  // namespace quorbit::service
