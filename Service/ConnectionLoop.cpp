// SPDX-License-Identifier: GPL-3.0-or-later
#include "Service/ConnectionLoop.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <string_view>

namespace quorbit::service {
namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kWorkerThreads = 32;
constexpr int kIdlePollMs = 50;
constexpr int kKeepAliveMs = 10000;
constexpr int kReadTimeoutMs = 5000;
constexpr int kWriteTimeoutMs = 5000;
// The request line (method, target, version) and each header line; the library refuses longer
// ones too (414 for the line, a plain 400 for a header).
constexpr size_t kMaxRequestLine = CPPHTTPLIB_REQUEST_URI_MAX_LENGTH + 64;
constexpr size_t kMaxHeaderLine = CPPHTTPLIB_HEADER_MAX_LENGTH;
constexpr size_t kMaxRequestHead = CPPHTTPLIB_REQUEST_URI_MAX_LENGTH + 64 * 1024;
constexpr size_t kKeepAliveRequests = 100000;
// A client has this long for a request's head once its first byte came, and this long for the
// whole request with its body: a client that trickles its bytes holds a worker no longer.
constexpr auto kHeadDeadline = std::chrono::seconds(10);
constexpr auto kRequestDeadline = std::chrono::seconds(60);
// After a refusal the rest of what the client is still sending is read and dropped for a moment, so
// that the answer is not lost to a reset of the connection.
constexpr auto kDrainTime = std::chrono::seconds(2);
constexpr size_t kMaxDrainBytes = 16 * 1024 * 1024;
constexpr int kListenBacklog = 1024;

thread_local socket_t currentSocket = INVALID_SOCKET;

bool waitFor(socket_t sock, short events, int timeoutMs) {
  pollfd p{sock, events, 0};
  int n;
  do {
    n = poll(&p, 1, timeoutMs);
  } while (n < 0 && errno == EINTR);
  return n > 0;
}

void endpoint(socket_t sock, bool local, std::string& ip, int& port) {
  sockaddr_storage address{};
  socklen_t size = sizeof address;
  int rc = local ? getsockname(sock, reinterpret_cast<sockaddr*>(&address), &size)
                 : getpeername(sock, reinterpret_cast<sockaddr*>(&address), &size);
  if (rc != 0 || address.ss_family != AF_INET) return;
  const auto& in = reinterpret_cast<const sockaddr_in&>(address);
  char text[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &in.sin_addr, text, sizeof text);
  ip = text;
  port = ntohs(in.sin_port);
}

// Every "?" of the request target after the first one, as "%3F".
std::string mendRequestLine(const std::string& line) {
  size_t targetStart = line.find(' ');
  if (targetStart == std::string::npos) return line;
  size_t targetEnd = line.find(' ', targetStart + 1);
  if (targetEnd == std::string::npos) return line;
  size_t first = line.find('?', targetStart);
  if (first == std::string::npos || first > targetEnd) return line;
  std::string out = line.substr(0, first + 1);
  for (size_t i = first + 1; i < line.size(); ++i) {
    if (line[i] == '?' && i < targetEnd) {
      out += "%3F";
    } else {
      out += line[i];
    }
  }
  return out;
}

bool hasHeader(const std::string& head, std::string_view name) {
  size_t at = 0;
  while ((at = head.find("\r\n", at)) != std::string::npos) {
    at += 2;
    if (head.size() - at > name.size() && head[at + name.size()] == ':' &&
        std::equal(name.begin(), name.end(), head.begin() + static_cast<std::ptrdiff_t>(at),
                   [](char a, char b) { return std::tolower(a) == std::tolower(b); })) {
      return true;
    }
  }
  return false;
}

bool needsEmptyLength(const std::string& line, const std::string& head) {
  const bool sendsBody = line.rfind("POST ", 0) == 0 || line.rfind("PUT ", 0) == 0;
  return sendsBody && !hasHeader(head, "content-length") && !hasHeader(head, "transfer-encoding");
}

int remainingMs(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() <= 0 ? 0 : static_cast<int>(left.count());
}

// Why a request's head was not read; the refusals are answered before the connection ends.
enum class Head { Read, Ended, LineTooLong, TooLarge, TooSlow };

// The socket as the library's request parser reads it, with the first line of each request mended.
class RequestStream : public httplib::Stream {
 public:
  explicit RequestStream(socket_t sock) : sock_(sock) {}

  // Reads the next request's head (see readHead); the library then reads it from the buffer.
  Head beginRequest() {
    const Clock::time_point now = Clock::now();
    headDeadline_ = now + kHeadDeadline;
    requestDeadline_ = now + kRequestDeadline;
    return readHead();
  }
  // Bytes of a pipelined request that arrived with the previous one.
  bool hasPending() const { return pending_ < buffer_.size(); }

  bool is_readable() const override {
    return pending_ < buffer_.size() ||
           waitFor(sock_, POLLIN, std::min(kReadTimeoutMs, remainingMs(requestDeadline_)));
  }
  bool is_writable() const override { return waitFor(sock_, POLLOUT, kWriteTimeoutMs); }

  ssize_t read(char* ptr, size_t size) override {
    if (pending_ >= buffer_.size() && fill(requestDeadline_) != Fill::Read) return -1;
    size_t n = std::min(size, buffer_.size() - pending_);
    std::copy_n(buffer_.data() + pending_, n, ptr);
    pending_ += n;
    return static_cast<ssize_t>(n);
  }

  ssize_t write(const char* ptr, size_t size) override {
    if (!is_writable()) return -1;
    return send(sock_, ptr, size, MSG_NOSIGNAL);
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    endpoint(sock_, false, ip, port);
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    endpoint(sock_, true, ip, port);
  }
  socket_t socket() const override { return sock_; }

 private:
  // Appends what the socket has to the unread bytes. Late when nothing came within the read
  // time-out or before the deadline, Closed at the connection's end.
  enum class Fill { Read, Late, Closed };
  Fill fill(Clock::time_point deadline) {
    if (pending_ >= buffer_.size()) {
      buffer_.clear();
      pending_ = 0;
    }
    const int wait = std::min(kReadTimeoutMs, remainingMs(deadline));
    if (wait <= 0 || !waitFor(sock_, POLLIN, wait)) return Fill::Late;
    char chunk[4096];
    ssize_t n = recv(sock_, chunk, sizeof chunk, 0);
    if (n <= 0) return Fill::Closed;
    buffer_.append(chunk, static_cast<size_t>(n));
    return Fill::Read;
  }

  // The length of the longest line of the head read so far (the last one perhaps unfinished), the
  // request line apart.
  size_t longestHeaderLine(size_t from, size_t to) const {
    size_t longest = 0;
    for (size_t at = from; at < to;) {
      size_t end = buffer_.find("\r\n", at);
      if (end == std::string::npos || end > to) end = to;
      longest = std::max(longest, end - at);
      at = end + 2;
    }
    return longest;
  }

  // Reads the request's head and mends it before the library parses it: the request line (see
  // mendRequestLine), and a length of 0 for a POST or PUT that names neither a length nor chunks,
  // which by HTTP/1.1 has no body; the library would otherwise wait for one until its time-out.
  // A request line, a header line or a head beyond its limit, and a head that does not come whole
  // within its deadline, are refused as soon as that shows.
  Head readHead() {
    size_t end;
    while ((end = buffer_.find("\r\n\r\n", pending_)) == std::string::npos) {
      const size_t lineEnd = buffer_.find("\r\n", pending_);
      const size_t line = (lineEnd == std::string::npos ? buffer_.size() : lineEnd) - pending_;
      if (line > kMaxRequestLine) return Head::LineTooLong;
      if (lineEnd != std::string::npos &&
          longestHeaderLine(lineEnd + 2, buffer_.size()) > kMaxHeaderLine) {
        return Head::TooLarge;
      }
      if (buffer_.size() - pending_ > kMaxRequestHead) return Head::TooLarge;
      const bool started = buffer_.size() > pending_;
      const Fill filled = fill(headDeadline_);
      if (filled != Fill::Read)
        return started && filled == Fill::Late ? Head::TooSlow : Head::Ended;
    }
    const size_t lineEnd = buffer_.find("\r\n", pending_);
    if (lineEnd - pending_ > kMaxRequestLine) return Head::LineTooLong;
    if (end - pending_ > kMaxRequestHead || longestHeaderLine(lineEnd + 2, end) > kMaxHeaderLine) {
      return Head::TooLarge;
    }
    std::string line = mendRequestLine(buffer_.substr(pending_, lineEnd - pending_));
    std::string head = buffer_.substr(lineEnd, end - lineEnd);
    if (needsEmptyLength(line, head)) head += "\r\nContent-Length: 0";
    buffer_ = line + head + buffer_.substr(end);
    pending_ = 0;
    return Head::Read;
  }

  socket_t sock_;
  std::string buffer_;
  size_t pending_ = 0;
  Clock::time_point headDeadline_;
  Clock::time_point requestDeadline_;
};

// The answer to a refused head, sent directly: the library never saw the request.
void refuse(socket_t sock, Head why) {
  const char* status = why == Head::LineTooLong ? "414 URI Too Long"
                       : why == Head::TooLarge  ? "431 Request Header Fields Too Large"
                                                : "408 Request Timeout";
  const char* body = why == Head::LineTooLong ? "request line too long\n"
                     : why == Head::TooLarge  ? "request header fields too large\n"
                                              : "request head not received in time\n";
  const std::string answer =
      std::string("HTTP/1.1 ") + status +
      "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(std::strlen(body)) +
      "\r\nConnection: close\r\n\r\n" + body;
  size_t sent = 0;
  while (sent < answer.size() && waitFor(sock, POLLOUT, kWriteTimeoutMs)) {
    const ssize_t n = send(sock, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) break;
    sent += static_cast<size_t>(n);
  }
  // No more is sent; what the client is still sending is read and dropped for a moment, so that
  // closing with unread bytes does not reset the connection before the answer was read.
  ::shutdown(sock, SHUT_WR);
  const auto until = Clock::now() + kDrainTime;
  char chunk[16384];
  for (size_t drained = 0; drained < kMaxDrainBytes;) {
    const int wait = remainingMs(until);
    if (wait <= 0 || !waitFor(sock, POLLIN, wait)) break;
    const ssize_t n = recv(sock, chunk, sizeof chunk, 0);
    if (n <= 0) break;
    drained += static_cast<size_t>(n);
  }
}

}  // namespace

LoopbackServer::LoopbackServer() {
  new_task_queue = [] { return new httplib::ThreadPool(kWorkerThreads); };
}

void LoopbackServer::dropCurrentConnection() {
  if (currentSocket != INVALID_SOCKET) ::shutdown(currentSocket, SHUT_RDWR);
}

bool LoopbackServer::raiseBacklog() {
  const socket_t sock = svr_sock_.load();
  // listen() again on a listening socket only sets its queue's length.
  return sock != INVALID_SOCKET && ::listen(sock, kListenBacklog) == 0;
}

void LoopbackServer::shutdown() {
  stopping_.store(true);
  if (is_running()) stop();
  std::lock_guard<std::mutex> guard(socketsMutex_);
  for (socket_t sock : sockets_) ::shutdown(sock, SHUT_RDWR);
}

// Waits for the next request of a kept-alive connection, looking at the stop flag meanwhile.
bool LoopbackServer::waitForRequest(socket_t sock) {
  for (int waited = 0; waited < kKeepAliveMs; waited += kIdlePollMs) {
    if (stopping_.load()) return false;
    pollfd p{sock, POLLIN, 0};
    int n = poll(&p, 1, kIdlePollMs);
    if (n > 0) return true;
    if (n < 0 && errno != EINTR) return false;
  }
  return false;
}

bool LoopbackServer::process_and_close_socket(socket_t sock) {
  accepted_.fetch_add(1);
  {
    std::lock_guard<std::mutex> guard(socketsMutex_);
    sockets_.insert(sock);
  }
  // Answers go out as soon as they are written: without this a kept-alive client waits for its
  // delayed acknowledgement (about 40 ms) on every request after the first.
  const int on = 1;
  setsockopt(sock, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  RequestStream stream(sock);
  currentSocket = sock;
  for (size_t served = 0; served < kKeepAliveRequests; ++served) {
    if (!stream.hasPending() && !waitForRequest(sock)) break;
    const Head head = stream.beginRequest();
    if (head != Head::Read) {
      if (head != Head::Ended) refuse(sock, head);
      break;
    }
    bool closed = false;
    bool last = served + 1 == kKeepAliveRequests || stopping_.load();
    if (!process_request(stream, last, closed, nullptr) || closed) break;
  }
  currentSocket = INVALID_SOCKET;
  {
    std::lock_guard<std::mutex> guard(socketsMutex_);
    sockets_.erase(sock);
  }
  ::shutdown(sock, SHUT_RDWR);
  close(sock);
  return true;
}

}  // namespace quorbit::service
