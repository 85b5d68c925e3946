// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A stand-in for the GPS daemon on loopback: it greets each client with VERSION, answers the
// watch request with DEVICES and WATCH, and then sends whatever report lines the test gives it.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

class FakeGpsd {
 public:
  FakeGpsd();
  ~FakeGpsd();
  FakeGpsd(const FakeGpsd&) = delete;
  FakeGpsd& operator=(const FakeGpsd&) = delete;

  std::string port() const { return std::to_string(port_); }

  // True once a client has asked to watch (the DEVICES and WATCH answers are out by then).
  bool waitForWatch(std::chrono::milliseconds limit = std::chrono::seconds(5));
  // Sends one report line (the newline is added) to the watching client.
  void send(const std::string& line);
  // Sends bytes as they are, without a newline: a report cut in pieces.
  void sendRaw(const std::string& bytes);
  // Closes the client's connection, as a daemon that ends does.
  void dropClient();
  // Closes the client's connection and forgets its watch, so that waitForWatch waits for the next.
  void forgetClient();

  static std::string tpv(double lat, double lon, int mode = 3);
  static std::string sky(int used, int visible);

 private:
  void serve();
  void handleClient(int fd);

  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::condition_variable watching_;
  int clientFd_ = -1;
  bool watched_ = false;
  std::thread thread_;
};
