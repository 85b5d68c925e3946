// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/shell/TerminationSignals.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace shell {
namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The handler's end of the pipe to the listener; -1 while no object catches the signals.
std::atomic<int> signalWriteFd{-1};
int signalReadFd = -1;

void onSignal(int) {
  // write may change errno, which the interrupted code may be about to read.
  const int saved = errno;
  const int fd = signalWriteFd.load();
  const char mark = 's';
  if (fd >= 0) (void)!write(fd, &mark, 1);
  errno = saved;
}

void closeFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

}  // namespace

TerminationSignals::~TerminationSignals() {
  if (!installed_) return;
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  // The default actions come back before the pipe is closed, so later signals end the process
  // instead of reaching the handler.
  for (int signal : kSignals) sigaction(signal, &action, nullptr);
  int writeFd = signalWriteFd.exchange(-1);
  const char stop = 'q';
  while (write(stopFds_[1], &stop, 1) < 0 && errno == EINTR) {
  }
  if (listener_.joinable()) listener_.join();
  closeFd(writeFd);
  closeFd(signalReadFd);
  closeFd(stopFds_[0]);
  closeFd(stopFds_[1]);
}

HRESULT TerminationSignals::install(std::function<void()> onRequest) {
  if (installed_ || signalWriteFd.load() >= 0 || !onRequest) return E_FAIL;
  int signalFds[2];
  // Non-blocking at both ends: a full pipe must not hang the handler, and the listener's drain
  // loop ends when read finds nothing left.
  if (pipe2(signalFds, O_CLOEXEC | O_NONBLOCK) != 0) return E_FAIL;
  if (pipe2(stopFds_, O_CLOEXEC) != 0) {
    close(signalFds[0]);
    close(signalFds[1]);
    return E_FAIL;
  }
  signalReadFd = signalFds[0];
  signalWriteFd.store(signalFds[1]);
  onRequest_ = std::move(onRequest);
  listener_ = std::thread([this] { serve(); });
  // Set before the handlers go in, so that the destructor still cleans up when a sigaction below
  // fails.
  installed_ = true;
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  // Restarts many interrupted calls, though not poll, which is why serve() checks for EINTR.
  action.sa_flags = SA_RESTART;
  for (int signal : kSignals) {
    if (sigaction(signal, &action, nullptr) != 0) return E_FAIL;
  }
  return S_OK;
}

void TerminationSignals::serve() {
  for (;;) {
    pollfd waits[2] = {{signalReadFd, POLLIN, 0}, {stopFds_[0], POLLIN, 0}};
    if (poll(waits, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (waits[1].revents != 0) return;
    if (waits[0].revents == 0) continue;
    char marks[16];
    bool requested = false;
    while (read(signalReadFd, marks, sizeof(marks)) > 0) requested = true;
    // Marks that piled up count as one request. This runs on the listener thread, so onRequest_
    // must not destroy the object: the destructor joins this very thread.
    if (requested) onRequest_();
  }
}

}  // namespace shell
