// SPDX-License-Identifier: GPL-3.0-or-later
#include "HttpCapture.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>

namespace {

constexpr std::size_t kMaxRequest = 16 << 20;

// Gives false after five seconds of silence, on an error, when the peer closes, or once the data
// exceeds 16 MiB; handle then drops the connection without storing or answering.
bool readMore(int fd, std::string& into) {
  pollfd p{fd, POLLIN, 0};
  if (::poll(&p, 1, 5000) <= 0) return false;
  char buffer[8192];
  ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
  if (n <= 0) return false;
  into.append(buffer, static_cast<std::size_t>(n));
  return into.size() <= kMaxRequest;
}

}  // namespace

std::string HttpCapture::Captured::header(const std::string& name) const {
  std::size_t at = 0;
  while (at < headers.size()) {
    std::size_t end = headers.find("\r\n", at);
    std::string line = headers.substr(at, end - at);
    std::size_t colon = line.find(':');
    // Comparing the colon's position with the name's length first rules out headers that merely
    // begin with the name.
    if (colon == name.size() && ::strncasecmp(line.c_str(), name.c_str(), colon) == 0) {
      std::size_t value = line.find_first_not_of(' ', colon + 1);
      return value == std::string::npos ? "" : line.substr(value);
    }
    at = end + 2;
  }
  return "";
}

HttpCapture::HttpCapture() {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // The port stays zero, so the system picks a free one, which getsockname reads back below.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::listen(listenFd_, 8);
  socklen_t length = sizeof address;
  ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  // Started last, because serve uses the listening socket.
  thread_ = std::thread([this] { serve(); });
}

HttpCapture::~HttpCapture() {
  stop_.store(true);
  // The join precedes the close, so the thread never polls a closed descriptor.
  thread_.join();
  ::close(listenFd_);
}

void HttpCapture::answer(int status, std::string body) {
  std::lock_guard<std::mutex> guard(mutex_);
  status_ = status;
  reply_ = std::move(body);
}

std::string HttpCapture::base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

std::u16string HttpCapture::base16() const {
  std::string b = base();
  return {b.begin(), b.end()};
}

std::vector<HttpCapture::Captured> HttpCapture::requests() {
  std::lock_guard<std::mutex> guard(mutex_);
  return requests_;
}

void HttpCapture::serve() {
  while (!stop_.load()) {
    pollfd p{listenFd_, POLLIN, 0};
    // The 50 ms limit lets the loop notice stop_ when no client comes.
    if (::poll(&p, 1, 50) <= 0) continue;
    int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    handle(fd);
    ::close(fd);
  }
}

void HttpCapture::handle(int fd) {
  std::string data;
  std::size_t headEnd;
  while ((headEnd = data.find("\r\n\r\n")) == std::string::npos) {
    if (!readMore(fd, data)) return;
  }
  Captured request;
  std::size_t lineEnd = data.find("\r\n");
  request.requestLine = data.substr(0, lineEnd);
  // Keeps the last line's CR LF, which header needs to step from line to line.
  request.headers = data.substr(lineEnd + 2, headEnd + 2 - (lineEnd + 2));
  // A missing length reads as zero, so no body is awaited.
  std::size_t length = std::strtoul(request.header("Content-Length").c_str(), nullptr, 10);
  while (data.size() < headEnd + 4 + length) {
    if (!readMore(fd, data)) return;
  }
  request.body = data.substr(headEnd + 4, length);

  std::string response;
  {
    std::lock_guard<std::mutex> guard(mutex_);
    // Stored before the answer is sent, so a client holding its reply will find the request in
    // requests().
    requests_.push_back(std::move(request));
    response = "HTTP/1.1 " + std::to_string(status_) + " Answer\r\nContent-Type: text/plain\r\n" +
               "Content-Length: " + std::to_string(reply_.size()) +
               "\r\nConnection: close\r\n\r\n" + reply_;
  }
  std::size_t sent = 0;
  while (sent < response.size()) {
    // MSG_NOSIGNAL turns a vanished client into an error return instead of SIGPIPE.
    ssize_t n = ::send(fd, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) return;
    sent += static_cast<std::size_t>(n);
  }
}
