/*
 * Counts connections as they are handed to the worker pool, and ends a request's connection from
 * inside its handler. For the latter it walks the process's open descriptors and shuts down the
 * first socket whose local and remote ports equal the request's.
 */
#include "Service/ConnectionControl.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <cstdlib>

namespace quorbit::service {
namespace {

// Gives the port in host byte order, ready to compare; other address families, such as Unix
// sockets, give false.
bool portOf(const sockaddr_storage& address, int& port) {
  if (address.ss_family == AF_INET) {
    port = ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    return true;
  }
  if (address.ss_family == AF_INET6) {
    port = ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    return true;
  }
  return false;
}

bool matches(int fd, int localPort, int remotePort) {
  struct stat info{};
  if (fstat(fd, &info) != 0 || !S_ISSOCK(info.st_mode)) return false;
  sockaddr_storage local{}, remote{};
  socklen_t localSize = sizeof local, remoteSize = sizeof remote;
  if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localSize) != 0) return false;
  // A listening socket has no peer, so this call fails for it and it is passed over.
  if (getpeername(fd, reinterpret_cast<sockaddr*>(&remote), &remoteSize) != 0) return false;
  int l = 0, r = 0;
  return portOf(local, l) && portOf(remote, r) && l == localPort && r == remotePort;
}

}  // namespace

CountingTaskQueue::CountingTaskQueue(size_t threads, std::atomic<int64_t>& accepted)
    : pool_(threads), accepted_(accepted) {}

void CountingTaskQueue::enqueue(std::function<void()> fn) {
  // Counted before the hand-over, so a worker already finds its own connection in the count.
  accepted_.fetch_add(1);
  pool_.enqueue(std::move(fn));
}

void CountingTaskQueue::shutdown() { pool_.shutdown(); }

bool dropConnection(const httplib::Request& request) {
  DIR* dir = opendir("/proc/self/fd");
  if (!dir) return false;
  bool dropped = false;
  while (dirent* entry = readdir(dir)) {
    char* end = nullptr;
    long fd = std::strtol(entry->d_name, &end, 10);
    // Skips "." and "..", which are not numbers, and the descriptor that this listing itself uses.
    if (end == entry->d_name || *end != '\0' || fd == dirfd(dir)) continue;
    if (matches(static_cast<int>(fd), request.local_port, request.remote_port)) {
      // Shutting down (not closing) leaves the descriptor to the server, which closes it when its
      // answer fails to go out.
      shutdown(static_cast<int>(fd), SHUT_RDWR);
      dropped = true;
      break;
    }
  }
  closedir(dir);
  return dropped;
}

}  // namespace quorbit::service
