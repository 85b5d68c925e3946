// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace quorbit::service {

// Rendered answers of the read requests, so that a client asking for the same timeline again
// gets the bytes made the first time instead of the same queries and the same XML once more.
// An answer is kept for one request (method, path, parameters and the credentials it was signed
// in with) at one version of the data; any write makes a new version, and the first look-up after
// it drops everything kept. Safe from several threads.
class AnswerCache {
 public:
  struct Answer {
    int status = 0;
    std::string contentType;
    std::string body;
  };

  // Everything kept is dropped once this many bytes of bodies are held, so a client walking
  // through many pages cannot make the service grow without bound.
  static constexpr std::size_t kMaxBytes = 64 * 1024 * 1024;

  AnswerCache();

  // The key of a request. The credentials enter as a salted digest, so no password is kept.
  std::string key(const std::string& method, const std::string& target,
                  const std::string& authorization) const;

  // The answer kept for key at dataVersion; null when there is none.
  std::shared_ptr<const Answer> find(const std::string& key, std::uint64_t dataVersion);
  // Keeps answer for key as made from the data at dataVersion (read before the answer was made);
  // an answer of an older version than the newest seen is not kept.
  void keep(const std::string& key, std::uint64_t dataVersion, Answer answer);

 private:
  // Drops what was kept for an older version; under lock_.
  void follow(std::uint64_t dataVersion);

  const std::string salt_;
  std::mutex lock_;
  std::uint64_t version_ = 0;
  std::size_t bytes_ = 0;
  std::unordered_map<std::string, std::shared_ptr<const Answer>> answers_;
};

}  // namespace quorbit::service
