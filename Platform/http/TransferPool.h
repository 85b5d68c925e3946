// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Internal to this library. The connection cache of an internet handle.
//
// Each transfer is a multi handle driving one easy handle. A multi handle keeps the connections its
// transfers used open after they end, so a request that takes the transfer last used for its
// server travels over that server's open connection. A transfer serves one request at a time; the
// pool hands it out and takes it back under a lock, so requests on several threads each have their
// own. Name lookups and TLS sessions are shared between all transfers through a share handle whose
// locks make that safe across threads.
#include <curl/curl.h>

#include <array>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace http {

class Transfer {
 public:
  explicit Transfer(CURLSH* share);
  ~Transfer();
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;

  bool valid() const { return multi_ && easy_; }
  CURLM* multi() const { return multi_; }
  CURL* easy() const { return easy_; }

  // The server ("scheme://host:port") of the last request, whose connection may still be open.
  std::string origin;

 private:
  CURLM* multi_;
  CURL* easy_;
};

class TransferPool {
 public:
  TransferPool();
  ~TransferPool();
  TransferPool(const TransferPool&) = delete;
  TransferPool& operator=(const TransferPool&) = delete;

  bool valid() const { return share_ != nullptr; }
  // An idle transfer that last talked to origin, else any idle one, else a new one; null when
  // curl cannot make one.
  std::unique_ptr<Transfer> take(const std::string& origin);
  // Takes back a transfer whose easy handle has left its multi handle.
  void give(std::unique_ptr<Transfer> transfer);
  // Ends the wait of every transfer handed out, so that each sees at once that it was abandoned.
  void wakeAll();

 private:
  static void lock(CURL*, curl_lock_data data, curl_lock_access, void* pool);
  static void unlock(CURL*, curl_lock_data data, void* pool);

  // Idle transfers kept for reuse; each may hold open connections.
  static constexpr std::size_t kMaxIdle = 4;

  CURLSH* share_ = nullptr;
  std::array<std::mutex, CURL_LOCK_DATA_LAST> shareLocks_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<Transfer>> idle_;  // oldest first
  std::vector<CURLM*> busy_;                       // the multi handles of transfers handed out
};

}  // namespace http
