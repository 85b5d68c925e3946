// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/RawServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace testing_support {
namespace {

// Reads until the end of the request's headers or a quiet second.
void readRequest(int socket) {
  std::string seen;
  char buffer[4096];
  pollfd entry{socket, POLLIN, 0};
  // Searching all the text so far finds a blank line split between two reads; the second's limit
  // applies to each wait, not to the whole request.
  while (seen.find("\r\n\r\n") == std::string::npos && poll(&entry, 1, 1000) > 0) {
    const ssize_t count = recv(socket, buffer, sizeof buffer, 0);
    if (count <= 0) return;
    seen.append(buffer, static_cast<std::size_t>(count));
  }
}

}  // namespace

RawServer::RawServer(Behaviour behaviour) : behaviour_(behaviour) {
  listener_ = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  // Port 0 lets the system choose, and getsockname() writes the chosen port back into address.
  if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
      listen(listener_, 16) != 0 ||
      getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0 ||
      pipe(wake_) != 0) {
    throw std::runtime_error("raw server cannot listen");
  }
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { serve(); });
}

RawServer::~RawServer() {
  const char stop = 1;
  (void)!write(wake_[1], &stop, 1);
  thread_.join();
  for (int socket : held_) ::close(socket);
  ::close(listener_);
  ::close(wake_[0]);
  ::close(wake_[1]);
}

std::u16string RawServer::url16(std::string_view path) const {
  const std::string narrow = "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
  return std::u16string(narrow.begin(), narrow.end());
}

void RawServer::serve() {
  pollfd entries[2] = {{listener_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
  // The stop byte wins even when a connection is waiting too.
  while (poll(entries, 2, -1) > 0 && !(entries[1].revents & POLLIN)) {
    const int socket = accept(listener_, nullptr, nullptr);
    if (socket < 0) continue;
    ++accepted_;
    if (behaviour_ == Behaviour::Silent) {
      held_.push_back(socket);
    } else {
      readRequest(socket);
      ::close(socket);
    }
  }
}

}  // namespace testing_support
