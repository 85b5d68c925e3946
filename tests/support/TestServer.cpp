// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/TestServer.h"

#include <chrono>
#include <stdexcept>

namespace testing_support {

TestServer::TestServer() {
  server_.set_keep_alive_max_count(1000);
  server_.set_keep_alive_timeout(5);
  // Without it a status line and a body written apiece wait for the client's delayed ACK.
  server_.set_tcp_nodelay(true);
  // Counted before the handler runs, so a client that has its answer sees its request counted.
  server_.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response&) {
    std::lock_guard<std::mutex> guard(mutex_);
    ++requests_;
    clientPorts_.insert(request.remote_port);
    return httplib::Server::HandlerResponse::Unhandled;
  });
}

TestServer::~TestServer() { stop(); }

void TestServer::start(const std::string& host) {
  host_ = host;
  port_ = server_.bind_to_any_port(host);
  if (port_ <= 0) throw std::runtime_error("test server cannot bind");
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void TestServer::stop() {
  if (!thread_.joinable()) return;
  server_.stop();
  thread_.join();
}

std::string TestServer::url(std::string_view path) const {
  return "http://" + host_ + ":" + std::to_string(port_) + std::string(path);
}

std::u16string TestServer::url16(std::string_view path) const {
  const std::string narrow = url(path);
  return std::u16string(narrow.begin(), narrow.end());
}

int TestServer::requests() const {
  std::lock_guard<std::mutex> guard(mutex_);
  return requests_;
}

std::size_t TestServer::connections() const {
  std::lock_guard<std::mutex> guard(mutex_);
  return clientPorts_.size();
}

}  // namespace testing_support
