#include "Platform/device/Notification.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

#include "Platform/device/SystemError.h"

extern char** environ;

namespace device {

namespace {

struct EventStyle {
  std::u16string_view name;
  // Arguments of notify-send after the program name: the sound event for a sound alert, a silent
  // notification for the vibration one (a desktop has no motor; the notification still shows).
  std::vector<const char*> arguments;
};

const std::vector<EventStyle>& eventStyles() {
  static const std::vector<EventStyle> styles = {
      {u"QuorbitNotify",
       {"--app-name=Quorbit", "--hint=string:sound-name:message-new-instant", "--", "Quorbit"}},
      {u"QuorbitNotify_Vibrate",
       {"--app-name=Quorbit", "--urgency=low", "--hint=boolean:suppress-sound:true", "--",
        "Quorbit"}},
  };
  return styles;
}

// The tool gets this long to hand the notification over before it is ended.
constexpr auto kToolLimit = std::chrono::seconds(5);
constexpr auto kToolPoll = std::chrono::milliseconds(10);

std::atomic<NotificationPlayer> testPlayer{nullptr};

HRESULT waitForTool(pid_t pid) {
  auto deadline = std::chrono::steady_clock::now() + kToolLimit;
  int status = 0;
  for (;;) {
    pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (done < 0 && errno != EINTR) return errorCode(errno);
    if (std::chrono::steady_clock::now() >= deadline) {
      ::kill(pid, SIGKILL);
      while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      return E_FAIL;
    }
    std::this_thread::sleep_for(kToolPoll);
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? S_OK : E_FAIL;
}

HRESULT runNotifySend(const EventStyle& style) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>("notify-send"));
  for (const char* a : style.arguments) argv.push_back(const_cast<char*>(a));
  argv.push_back(nullptr);
  pid_t pid = 0;
  int err = ::posix_spawnp(&pid, "notify-send", nullptr, nullptr, argv.data(), environ);
  if (err == ENOENT) return E_FAIL;  // no notification tool on this desktop
  if (err != 0) return errorCode(err);
  return waitForTool(pid);
}

}  // namespace

HRESULT playNotification(std::u16string_view eventName) {
  if (NotificationPlayer player = testPlayer.load()) return player(eventName);
  for (const EventStyle& style : eventStyles()) {
    if (style.name == eventName) return runNotifySend(style);
  }
  return E_INVALIDARG;
}

void setNotificationPlayer(NotificationPlayer player) { testPlayer.store(player); }

}  // namespace device
