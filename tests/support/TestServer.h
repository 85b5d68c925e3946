// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An HTTP server on 127.0.0.1 inside the test process, on a port the system picks. Routes are
// added to server() before start(); the destructor stops it. Kept-alive connections stay open for
// many requests, so tests can count the connections a client makes (distinct client ports). A
// client that still holds a connection open delays stop() by up to the 5-second keep-alive limit,
// so a test's client goes before its server.
#include <httplib.h>

#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <thread>

namespace testing_support {

class TestServer {
 public:
  TestServer();
  ~TestServer();
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;

  httplib::Server& server() { return server_; }
  // Binds and serves on a worker thread; returns once requests are accepted.
  void start(const std::string& host = "127.0.0.1");
  void stop();

  int port() const { return port_; }
  // "http://<host>:<port>" followed by path.
  std::string url(std::string_view path) const;
  std::u16string url16(std::string_view path) const;

  // Requests handled so far, and the number of distinct client connections they came over.
  int requests() const;
  std::size_t connections() const;

 private:
  httplib::Server server_;
  std::thread thread_;
  std::string host_;
  int port_ = 0;
  mutable std::mutex mutex_;
  int requests_ = 0;
  std::set<int> clientPorts_;
};

}  // namespace testing_support
