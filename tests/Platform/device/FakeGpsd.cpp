// SPDX-License-Identifier: GPL-3.0-or-later
#include "FakeGpsd.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>

namespace {

const char kVersion[] =
    "{\"class\":\"VERSION\",\"release\":\"3.22\",\"rev\":\"3.22\",\"proto_major\":3,"
    "\"proto_minor\":14}\n";
const char kDevices[] =
    "{\"class\":\"DEVICES\",\"devices\":[{\"class\":\"DEVICE\",\"path\":\"/dev/ttyFAKE0\","
    "\"driver\":\"u-blox\",\"activated\":\"2026-12-22T01:00:00.000Z\",\"flags\":1,\"native\":1,"
    "\"bps\":9600,\"parity\":\"N\",\"stopbits\":1,\"cycle\":1.00}]}\n";
const char kWatch[] =
    "{\"class\":\"WATCH\",\"enable\":true,\"json\":true,\"nmea\":false,\"raw\":0,"
    "\"scaled\":false,\"timing\":false,\"split24\":false,\"pps\":false}\n";

void writeAll(int fd, const std::string& data) {
  std::size_t done = 0;
  while (done < data.size()) {
    // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a write to a closed
    // connection into an error instead of a SIGPIPE that would end the test program.
    ssize_t n = ::send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

}  // namespace

FakeGpsd::FakeGpsd() {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(listenFd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
  ::listen(listenFd_, 4);
  // The port was left zero, so the system picked a free one at bind; getsockname tells which.
  socklen_t length = sizeof address;
  ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { serve(); });
}

FakeGpsd::~FakeGpsd() {
  stop_.store(true);
  // The thread sees stop_ within one 50 ms poll; it must be gone before the sockets it uses are
  // closed.
  thread_.join();
  dropClient();
  ::close(listenFd_);
}

void FakeGpsd::serve() {
  while (!stop_.load()) {
    pollfd p{listenFd_, POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0) continue;
    int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd >= 0) handleClient(fd);
  }
}

// Reads the client's commands until its watch request, then answers it. Later commands (the
// watch-disable on close) are left unread.
void FakeGpsd::handleClient(int fd) {
  writeAll(fd, kVersion);
  std::string received;
  // The request may arrive in pieces, so the search runs over all bytes so far. On a stop the loop
  // ends too, and the socket is still stored for the destructor to close.
  while (!stop_.load() && received.find("?WATCH=") == std::string::npos) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 50) <= 0) continue;
    char buffer[512];
    ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
    if (n <= 0) {
      ::close(fd);
      return;
    }
    received.append(buffer, static_cast<std::size_t>(n));
  }
  // Sent before clientFd_ is set, so no report from the test can come ahead of these answers.
  writeAll(fd, std::string(kDevices) + kWatch);
  std::lock_guard<std::mutex> guard(mutex_);
  if (clientFd_ >= 0) ::close(clientFd_);
  clientFd_ = fd;
  watched_ = true;
  watching_.notify_all();
}

bool FakeGpsd::waitForWatch(std::chrono::milliseconds limit) {
  std::unique_lock<std::mutex> lock(mutex_);
  return watching_.wait_for(lock, limit, [this] { return watched_; });
}

void FakeGpsd::send(const std::string& line) {
  std::lock_guard<std::mutex> guard(mutex_);
  if (clientFd_ >= 0) writeAll(clientFd_, line + "\n");
}

void FakeGpsd::sendRaw(const std::string& bytes) {
  std::lock_guard<std::mutex> guard(mutex_);
  if (clientFd_ >= 0) writeAll(clientFd_, bytes);
}

void FakeGpsd::dropClient() {
  std::lock_guard<std::mutex> guard(mutex_);
  if (clientFd_ >= 0) ::close(clientFd_);
  // Later sends now do nothing; watched_ stays set, unlike in forgetClient.
  clientFd_ = -1;
}

void FakeGpsd::forgetClient() {
  std::lock_guard<std::mutex> guard(mutex_);
  if (clientFd_ >= 0) ::close(clientFd_);
  clientFd_ = -1;
  watched_ = false;
}

std::string FakeGpsd::tpv(double lat, double lon, int mode) {
  char line[256];
  std::snprintf(line, sizeof line,
                "{\"class\":\"TPV\",\"device\":\"/dev/ttyFAKE0\",\"mode\":%d,"
                "\"time\":\"2026-12-22T01:00:01.000Z\",\"lat\":%.6f,\"lon\":%.6f,\"alt\":34.0}",
                mode, lat, lon);
  return line;
}

std::string FakeGpsd::sky(int used, int visible) {
  std::string line = "{\"class\":\"SKY\",\"device\":\"/dev/ttyFAKE0\",\"satellites\":[";
  // sky(3, 5) lists PRN 1 to 5 with the first three marked used.
  for (int i = 0; i < visible; ++i) {
    char entry[128];
    std::snprintf(entry, sizeof entry,
                  "%s{\"PRN\":%d,\"el\":45.0,\"az\":90.0,\"ss\":40.0,\"used\":%s}", i ? "," : "",
                  i + 1, i < used ? "true" : "false");
    line += entry;
  }
  return line + "]}";
}
