// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The internet handle: the user agent, the time limits and one cache of open connections shared
// by every request made through it, so consecutive requests to one server travel over one
// connection. Connections and requests keep the handle alive while they exist; one handle serves
// requests on several threads at once.
//
// The trusted authorities are the system's, or those that SSL_CERT_FILE (a bundle in place of the
// system's) and SSL_CERT_DIR (a folder of hashed certificates in place of the system's) name, as
// the environment holds them when the handle opens.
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
  // Empty: the system's.
  const std::string& authorityFile() const { return authorityFile_; }
  const std::string& authorityFolder() const { return authorityFolder_; }

  // Ends every request made through the handle, running or to come, with a failure: the program
  // is ending and waits for no server. Safe from any thread.
  void abandon();
  bool abandoned() const { return abandoned_.load(); }

 private:
  Internet(std::string userAgent, const Timeouts& timeouts, std::unique_ptr<TransferPool> pool);

  std::string userAgent_;
  Timeouts timeouts_;
  std::unique_ptr<TransferPool> pool_;
  std::string authorityFile_;
  std::string authorityFolder_;
  std::atomic<bool> abandoned_{false};
};

}  // namespace http
