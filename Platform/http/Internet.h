// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The internet handle: the user agent, the time limits and one cache of open connections shared
// by every request made through it, so consecutive requests to one server travel over one
// connection. Connections and requests keep the handle alive while they exist; one handle serves
// requests on several threads at once.
#include <atomic>
#include <memory>
#include <string>
#include <string_view>

#include "Platform/http/Timeouts.h"

namespace http {

class TransferPool;

class Internet {
 public:
  // Null when the HTTP library cannot be set up.
  static std::shared_ptr<Internet> open(std::u16string_view userAgent,
                                        const Timeouts& timeouts = {});
  ~Internet();
  Internet(const Internet&) = delete;
  Internet& operator=(const Internet&) = delete;

  const std::string& userAgent() const { return userAgent_; }
  const Timeouts& timeouts() const { return timeouts_; }
  TransferPool& pool() const { return *pool_; }

  // Ends every request made through the handle, running or to come, with a failure: the program
  // is ending and waits for no server. Safe from any thread.
  void abandon();
  bool abandoned() const { return abandoned_.load(); }

 private:
  Internet(std::string userAgent, const Timeouts& timeouts, std::unique_ptr<TransferPool> pool);

  std::string userAgent_;
  Timeouts timeouts_;
  std::unique_ptr<TransferPool> pool_;
  std::atomic<bool> abandoned_{false};
};

}  // namespace http
