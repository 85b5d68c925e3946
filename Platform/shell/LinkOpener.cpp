#include "Platform/shell/LinkOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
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

// The opener is not waited for by the caller, but its exit status is collected, so that no
// finished opener lingers as a zombie.
void reapInBackground(pid_t child) {
  std::thread([child] {
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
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
  reapInBackground(child);
  return S_OK;
}

}  // namespace shell
