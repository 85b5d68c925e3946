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
#include <string>
#include <string_view>

namespace quorbit::service {
namespace {

constexpr size_t kWorkerThreads = 32;
constexpr int kIdlePollMs = 50;
constexpr int kKeepAliveMs = 10000;
constexpr int kReadTimeoutMs = 5000;
constexpr int kWriteTimeoutMs = 5000;
constexpr size_t kMaxRequestHead = CPPHTTPLIB_REQUEST_URI_MAX_LENGTH + 64 * 1024;
constexpr size_t kKeepAliveRequests = 100000;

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

// The socket as the library's request parser reads it, with the first line of each request mended.
class RequestStream : public httplib::Stream {
 public:
  explicit RequestStream(socket_t sock) : sock_(sock) {}

  // The next bytes start a new request.
  void beginRequest() { atRequestLine_ = true; }
  // Bytes of a pipelined request that arrived with the previous one.
  bool hasPending() const { return pending_ < buffer_.size(); }

  bool is_readable() const override {
    return pending_ < buffer_.size() || waitFor(sock_, POLLIN, kReadTimeoutMs);
  }
  bool is_writable() const override { return waitFor(sock_, POLLOUT, kWriteTimeoutMs); }

  ssize_t read(char* ptr, size_t size) override {
    if (atRequestLine_ && !readRequestLine()) return -1;
    if (pending_ >= buffer_.size() && !fill()) return -1;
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
  // Appends what the socket has to the unread bytes; false at the end or on a time-out.
  bool fill() {
    if (pending_ >= buffer_.size()) {
      buffer_.clear();
      pending_ = 0;
    }
    if (!waitFor(sock_, POLLIN, kReadTimeoutMs)) return false;
    char chunk[4096];
    ssize_t n = recv(sock_, chunk, sizeof chunk, 0);
    if (n <= 0) return false;
    buffer_.append(chunk, static_cast<size_t>(n));
    return true;
  }

  // Reads the request's head and mends it before the library parses it: the request line (see
  // mendRequestLine), and a length of 0 for a POST or PUT that names neither a length nor chunks,
  // which by HTTP/1.1 has no body; the library would otherwise wait for one until its time-out.
  bool readRequestLine() {
    size_t end;
    while ((end = buffer_.find("\r\n\r\n", pending_)) == std::string::npos) {
      if (buffer_.size() - pending_ > kMaxRequestHead || !fill()) return false;
    }
    const size_t lineEnd = buffer_.find("\r\n", pending_);
    std::string line = mendRequestLine(buffer_.substr(pending_, lineEnd - pending_));
    std::string head = buffer_.substr(lineEnd, end - lineEnd);
    if (needsEmptyLength(line, head)) head += "\r\nContent-Length: 0";
    buffer_ = line + head + buffer_.substr(end);
    pending_ = 0;
    atRequestLine_ = false;
    return true;
  }

  socket_t sock_;
  std::string buffer_;
  size_t pending_ = 0;
  bool atRequestLine_ = true;
};

}  // namespace

LoopbackServer::LoopbackServer() {
  new_task_queue = [] { return new httplib::ThreadPool(kWorkerThreads); };
}

void LoopbackServer::dropCurrentConnection() {
  if (currentSocket != INVALID_SOCKET) ::shutdown(currentSocket, SHUT_RDWR);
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
    stream.beginRequest();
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
