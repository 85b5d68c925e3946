// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/shell/SingleInstance.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string_view>

namespace shell {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::string_view kActivate = "activate\n";
constexpr std::string_view kWake = "wake\n";
constexpr std::string_view kReceived = "ok\n";
// The longest line either side ever sends; anything longer is not ours.
constexpr std::size_t kMaxLine = 16;
// How long the first instance waits for a caller's line, and a caller for the first instance
// (which may have just taken the lock and not be listening yet).
constexpr auto kLineTimeout = std::chrono::seconds(2);
constexpr auto kReachTimeout = std::chrono::seconds(5);

bool isPrivateFolder(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid() &&
         (info.st_mode & 077) == 0;
}

// Creates path as a 0700 folder, or accepts an existing one only when it is private already.
bool ensurePrivateFolder(const std::string& path) {
  if (mkdir(path.c_str(), 0700) == 0) {
    // The umask may have taken more than group and other bits away.
    if (chmod(path.c_str(), 0700) != 0) return false;
  } else if (errno != EEXIST) {
    return false;
  }
  return isPrivateFolder(path);
}

bool fillAddress(const std::string& path, sockaddr_un& address) {
  address = {};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof(address.sun_path)) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

bool peerIsThisUser(int socket) {
  ucred peer{};
  socklen_t size = sizeof(peer);
  return getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == getuid();
}

int remainingMs(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Reads up to and including the first "\n", within kMaxLine bytes and before deadline. Empty when
// the line does not come complete, or when stopFd (if given) becomes readable first.
std::string readLine(int socket, Clock::time_point deadline, int stopFd = -1) {
  std::string line;
  char buffer[kMaxLine];
  while (line.size() < kMaxLine) {
    pollfd waits[2] = {{socket, POLLIN, 0}, {stopFd, POLLIN, 0}};
    int ready = poll(waits, stopFd >= 0 ? 2 : 1, remainingMs(deadline));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0 || (stopFd >= 0 && waits[1].revents != 0)) return {};
    ssize_t count = recv(socket, buffer, kMaxLine - line.size(), 0);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return {};
    line.append(buffer, static_cast<std::size_t>(count));
    std::size_t end = line.find('\n');
    if (end != std::string::npos) return end + 1 == line.size() ? line : std::string();
  }
  return {};
}

bool sendAll(int socket, std::string_view data) {
  while (!data.empty()) {
    ssize_t count = send(socket, data.data(), data.size(), MSG_NOSIGNAL);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    data.remove_prefix(static_cast<std::size_t>(count));
  }
  return true;
}

void closeFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// Connects to the first instance, trying again while its socket is not there yet.
int connectBefore(const sockaddr_un& address, Clock::time_point deadline) {
  for (;;) {
    int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0) return fd;
    int error = errno;
    close(fd);
    bool notYet = error == ENOENT || error == ECONNREFUSED || error == EAGAIN || error == EINTR;
    if (!notYet || Clock::now() >= deadline) return -1;
    usleep(50 * 1000);
  }
}

}  // namespace

std::string runtimeFolder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/' && isPrivateFolder(runtime)) {
    std::string folder = std::string(runtime) + "/Quorbit";
    if (ensurePrivateFolder(folder)) return folder;
  }
  std::string folder = "/tmp/quorbit-" + std::to_string(getuid());
  return ensurePrivateFolder(folder) ? folder : std::string();
}

SingleInstance::SingleInstance(std::string folder, std::string name)
    : folder_(std::move(folder)), name_(std::move(name)) {}

SingleInstance::~SingleInstance() {
  if (listener_.joinable()) {
    char stop = 's';
    while (write(stopFds_[1], &stop, 1) < 0 && errno == EINTR) {
    }
    listener_.join();
  }
  // The socket goes while the lock is still held, so that it can never remove the socket of the
  // instance that takes the lock next.
  if (first_) unlink(socketPath().c_str());
  closeFd(listenFd_);
  closeFd(stopFds_[0]);
  closeFd(stopFds_[1]);
  closeFd(lockFd_);
}

std::string SingleInstance::socketPath() const { return folder_ + "/" + name_ + ".socket"; }
std::string SingleInstance::lockPath() const { return folder_ + "/" + name_ + ".lock"; }

HRESULT SingleInstance::claim(Receiver receiver, bool& otherRunning) {
  otherRunning = false;
  if (claimed_) return E_UNEXPECTED;
  claimed_ = true;
  if (folder_.empty()) folder_ = runtimeFolder();
  sockaddr_un address{};
  if (folder_.empty() || !fillAddress(socketPath(), address)) return E_FAIL;

  lockFd_ = open(lockPath().c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (lockFd_ < 0) return E_FAIL;
  int locked;
  while ((locked = flock(lockFd_, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  if (locked != 0) {
    const int error = errno;
    closeFd(lockFd_);
    if (error != EWOULDBLOCK) return E_FAIL;
    otherRunning = true;
    return S_OK;
  }
  first_ = true;
  receiver_ = std::move(receiver);
  return listen();
}

HRESULT SingleInstance::listen() {
  sockaddr_un address{};
  fillAddress(socketPath(), address);
  // Holding the lock makes any socket file there a leftover of an instance that has gone.
  unlink(address.sun_path);
  listenFd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listenFd_ < 0) return E_FAIL;
  if (bind(listenFd_, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0 ||
      ::listen(listenFd_, 8) != 0 || pipe2(stopFds_, O_CLOEXEC) != 0) {
    return E_FAIL;
  }
  listener_ = std::thread([this] { serve(); });
  return S_OK;
}

void SingleInstance::serve() {
  for (;;) {
    pollfd waits[2] = {{listenFd_, POLLIN, 0}, {stopFds_[0], POLLIN, 0}};
    if (poll(waits, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (waits[1].revents != 0) return;
    if ((waits[0].revents & POLLIN) == 0) continue;
    int connection = accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    answer(connection);
    close(connection);
  }
}

void SingleInstance::answer(int connection) {
  if (!peerIsThisUser(connection)) return;
  std::string line = readLine(connection, Clock::now() + kLineTimeout, stopFds_[0]);
  InstanceMessage message;
  if (line == kActivate) {
    message = InstanceMessage::Activate;
  } else if (line == kWake) {
    message = InstanceMessage::Wake;
  } else {
    return;
  }
  if (receiver_) receiver_(message);
  sendAll(connection, kReceived);
}

HRESULT SingleInstance::notifyFirst(InstanceMessage message) {
  sockaddr_un address{};
  if (folder_.empty() || !fillAddress(socketPath(), address)) return E_FAIL;
  const auto deadline = Clock::now() + kReachTimeout;
  int fd = connectBefore(address, deadline);
  if (fd < 0) return E_FAIL;
  HRESULT hr = E_FAIL;
  if (!peerIsThisUser(fd)) {
    hr = E_ACCESSDENIED;
  } else if (sendAll(fd, message == InstanceMessage::Wake ? kWake : kActivate) &&
             readLine(fd, deadline) == kReceived) {
    hr = S_OK;
  }
  close(fd);
  return hr;
}

}  // namespace shell
