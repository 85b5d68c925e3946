// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/shell/LinkOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>

#include "Platform/base/Text.h"

extern char** environ;

namespace shell {
namespace {

constexpr char kOpener[] = "xdg-open";

std::mutex captureLock;
LinkCapture installedCapture;

LinkCapture currentCapture() {
  std::lock_guard<std::mutex> guard(captureLock);
  return installedCapture;
}

// An opener still running after its answer time is not waited for, but its exit status is
// collected, so that no finished opener lingers as a zombie.
void reapInBackground(pid_t child) {
  std::thread([child] {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

// The opener tells within moments whether it found a browser (it exits with a failure status when
// none is there); a link that could not be opened is then a failure, not a success the caller
// acts on (the update command closes the program). An opener that runs on (a browser in the
// terminal) has opened the link.
HRESULT openerAnswer(pid_t child) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (std::chrono::steady_clock::now() < deadline) {
    int status = 0;
    const pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child) return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? S_OK : E_FAIL;
    if (done < 0 && errno != EINTR) return S_OK;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  reapInBackground(child);
  return S_OK;
}

}  // namespace

void setLinkCapture(LinkCapture capture) {
  std::lock_guard<std::mutex> guard(captureLock);
  installedCapture = std::move(capture);
}

HRESULT openLink(std::u16string_view address) {
  if (address.empty() || address.find(u'\0') != std::u16string_view::npos) return E_INVALIDARG;
  if (LinkCapture capture = currentCapture()) return capture(address);

  std::string program(kOpener);
  std::string argument = text::toUtf8(address);
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t child = 0;
  if (posix_spawnp(&child, kOpener, nullptr, nullptr, argv, environ) != 0) return E_FAIL;
  return openerAnswer(child);
}

}  // namespace shell
