// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A bare TCP listener on 127.0.0.1 for the answers an HTTP server does not give: a server that
// accepts and never says a word, or one that reads the request and drops the connection.
#include <atomic>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace testing_support {

class RawServer {
 public:
  enum class Behaviour { Silent, DropAfterRequest };

  explicit RawServer(Behaviour behaviour);
  ~RawServer();
  RawServer(const RawServer&) = delete;
  RawServer& operator=(const RawServer&) = delete;

  int port() const { return port_; }
  std::u16string url16(std::string_view path) const;
  int accepted() const { return accepted_.load(); }

 private:
  void serve();

  Behaviour behaviour_;
  int listener_ = -1;
  int wake_[2] = {-1, -1};  // a pipe that ends serve()
  int port_ = 0;
  std::atomic<int> accepted_{0};
  std::vector<int> held_;  // silent connections, closed at the end
  std::thread thread_;
};

}  // namespace testing_support
