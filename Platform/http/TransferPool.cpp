// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/http/TransferPool.h"

#include <algorithm>

namespace http {

Transfer::Transfer(CURLSH* share) : multi_(curl_multi_init()), easy_(curl_easy_init()) {
  if (easy_) curl_easy_setopt(easy_, CURLOPT_SHARE, share);
}

// The easy handle goes before the multi handle, the order libcurl asks for.
Transfer::~Transfer() {
  if (easy_) curl_easy_cleanup(easy_);
  if (multi_) curl_multi_cleanup(multi_);
}

TransferPool::TransferPool() {
  share_ = curl_share_init();
  if (!share_) return;
  curl_share_setopt(share_, CURLSHOPT_LOCKFUNC, &TransferPool::lock);
  curl_share_setopt(share_, CURLSHOPT_UNLOCKFUNC, &TransferPool::unlock);
  curl_share_setopt(share_, CURLSHOPT_USERDATA, this);
  curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
  curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
}

TransferPool::~TransferPool() {
  idle_.clear();  // every easy handle lets go of the share before it is cleaned up
  if (share_) curl_share_cleanup(share_);
}

std::unique_ptr<Transfer> TransferPool::take(const std::string& origin) {
  {
    std::lock_guard<std::mutex> guard(mutex_);
    if (!idle_.empty()) {
      auto match = std::find_if(idle_.rbegin(), idle_.rend(),
                                [&](const auto& transfer) { return transfer->origin == origin; });
      auto chosen = match != idle_.rend() ? std::prev(match.base()) : std::prev(idle_.end());
      std::unique_ptr<Transfer> transfer = std::move(*chosen);
      idle_.erase(chosen);
      busy_.push_back(transfer->multi());
      return transfer;
    }
  }
  auto transfer = std::make_unique<Transfer>(share_);
  if (!transfer->valid()) return nullptr;
  std::lock_guard<std::mutex> guard(mutex_);
  busy_.push_back(transfer->multi());
  return transfer;
}

void TransferPool::give(std::unique_ptr<Transfer> transfer) {
  std::unique_ptr<Transfer> dropped;  // closed outside the lock
  std::lock_guard<std::mutex> guard(mutex_);
  busy_.erase(std::remove(busy_.begin(), busy_.end(), transfer->multi()), busy_.end());
  idle_.push_back(std::move(transfer));
  if (idle_.size() > kMaxIdle) {
    dropped = std::move(idle_.front());
    idle_.erase(idle_.begin());
  }
}

void TransferPool::wakeAll() {
  std::lock_guard<std::mutex> guard(mutex_);
  for (CURLM* multi : busy_) curl_multi_wakeup(multi);
}

void TransferPool::lock(CURL*, curl_lock_data data, curl_lock_access, void* pool) {
  // The access kind is ignored, so readers also exclude each other.
  static_cast<TransferPool*>(pool)->shareLocks_[data].lock();
}

void TransferPool::unlock(CURL*, curl_lock_data data, void* pool) {
  static_cast<TransferPool*>(pool)->shareLocks_[data].unlock();
}

}  // namespace http
