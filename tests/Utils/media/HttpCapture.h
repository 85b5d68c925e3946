// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A bare HTTP server on loopback that keeps every request exactly as it came (request line, header
// block, body bytes) and answers each with the status and body the test set, closing the
// connection after it. Bodies are read by their Content-Length.
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class HttpCapture {
 public:
  struct Captured {
    std::string requestLine;  // "POST /photo/api/upload HTTP/1.1"
    std::string headers;      // the header lines, each ending in CR LF
    std::string body;
    // The value of a header, found without regard to case; empty when missing.
    std::string header(const std::string& name) const;
  };

  HttpCapture();
  ~HttpCapture();
  HttpCapture(const HttpCapture&) = delete;
  HttpCapture& operator=(const HttpCapture&) = delete;

  void answer(int status, std::string body);
  // "http://127.0.0.1:PORT/"
  std::string base() const;
  std::u16string base16() const;
  std::vector<Captured> requests();

 private:
  void serve();
  void handle(int fd);

  int listenFd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  int status_ = 200;
  std::string reply_;
  std::vector<Captured> requests_;
  std::thread thread_;
};
