// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/shell/WakeScheduler.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "Platform/base/Log.h"
#include "Platform/clock/CalendarTm.h"
#include "Platform/shell/SingleInstance.h"

extern char** environ;

namespace shell {
namespace {

// "systemctl stop" of a unit that is not loaded.
constexpr int kUnitNotLoaded = 5;
// The timer property that asks for the machine to be woken from suspend for the start.
constexpr char kWakeSystemProperty[] = "--timer-property=WakeSystem=yes";
// How long clearing waits for a killed waiter to be gone.
constexpr int kKillWaitSteps = 200;
constexpr useconds_t kKillWaitStep = 10 * 1000;
// The waiter is a shell running this script: $0 the program, $1 the time (seconds since the epoch),
// $2 the program's argument. It looks at the clock at least every 30 seconds, so that a changed
// clock or a suspend delays the start by no more than that. Descriptor 3 is the lock that shows the
// waiter is waiting: no command it runs inherits it, and it is closed before the program starts.
constexpr char kShell[] = "/bin/sh";
constexpr int kLockDescriptor = 3;
constexpr char kWaitScript[] =
    "while now=$(date +%s 3>&-) && [ \"$now\" -lt \"$1\" ]; do\n"
    "  nap=$(($1 - now)); [ \"$nap\" -gt 30 ] && nap=30\n"
    "  sleep \"$nap\" 3>&-\n"
    "done\n"
    "exec 3>&-\n"
    "exec \"$0\" \"$2\"\n";

bool toEpoch(const wallclock::CalendarFields& local, time_t& out) {
  if (local.month < 1 || local.month > 12 || local.day < 1 || local.day > 31 || local.hour < 0 ||
      local.hour > 23 || local.minute < 0 || local.minute > 59 || local.second < 0 ||
      local.second > 59) {
    return false;
  }
  tm fields = wallclock::tmOf(local);
  out = mktime(&fields);
  // A day the month does not have moves to the next month; a time that falls into the hour skipped
  // when clocks go forward only moves on within the day, and is kept.
  return out != static_cast<time_t>(-1) && fields.tm_year == local.year - 1900 &&
         fields.tm_mon == local.month - 1;
}

std::string calendarText(const wallclock::CalendarFields& local) {
  char text[32];
  std::snprintf(text, sizeof(text), "%04d-%02d-%02d %02d:%02d:%02d", local.year, local.month,
                local.day, local.hour, local.minute, local.second);
  return text;
}

bool lockNow(int fd) {
  int result;
  while ((result = flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
  }
  return result == 0;
}

pid_t readPid(int fd) {
  char text[24] = {};
  ssize_t count = pread(fd, text, sizeof(text) - 1, 0);
  if (count <= 0) return -1;
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  return end != text && value > 1 ? static_cast<pid_t>(value) : -1;
}

// Ends a waiting waiter with whatever it runs at the moment (its group); only the waiter itself
// where it has no group of its own.
bool killWaiter(pid_t waiter) {
  return kill(-waiter, SIGKILL) == 0 || kill(waiter, SIGKILL) == 0;
}

// The waiter's side, between fork and exec: only async-signal-safe calls, since the program that
// forked may run other threads. Everything it needs was prepared before the fork. It becomes a
// fresh shell at once, so that no copy of the program's memory (a password among it) waits for
// hours, and its environment is the program's as it is now.
[[noreturn]] void becomeWaiter(int lockFd, int nullFd, char* const argv[]) {
  if (lockFd < kLockDescriptor) lockFd = fcntl(lockFd, F_DUPFD, kLockDescriptor);
  dup2(nullFd, STDIN_FILENO);
  dup2(nullFd, STDOUT_FILENO);
  dup2(nullFd, STDERR_FILENO);
  // Nothing of the program stays open (above all not its single-instance lock), except the lock.
  if (lockFd == kLockDescriptor) {
    fcntl(kLockDescriptor, F_SETFD, 0);
  } else if (lockFd < 0 || dup2(lockFd, kLockDescriptor) != kLockDescriptor) {
    _exit(126);
  }
  close_range(kLockDescriptor + 1, ~0u, 0);
  // A group of its own, so that clearing ends the shell's sleep along with the shell; a sleep left
  // behind would linger for up to half a minute with no parent.
  setpgid(0, 0);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  if (chdir("/") != 0) _exit(126);
  execv(kShell, argv);
  _exit(127);
}

// Starts the waiter two forks down, so that it is no child of ours; returns its pid or -1.
pid_t startWaiter(int lockFd, char* const argv[]) {
  int nullFd = open("/dev/null", O_RDWR | O_CLOEXEC);
  if (nullFd < 0) return -1;
  int pidPipe[2];
  if (pipe2(pidPipe, O_CLOEXEC) != 0) {
    close(nullFd);
    return -1;
  }
  pid_t child = fork();
  if (child == 0) {
    setsid();
    pid_t waiter = fork();
    if (waiter == 0) becomeWaiter(lockFd, nullFd, argv);
    if (waiter > 0) (void)!write(pidPipe[1], &waiter, sizeof(waiter));
    _exit(waiter > 0 ? 0 : 1);
  }
  close(pidPipe[1]);
  close(nullFd);
  pid_t waiter = -1;
  if (child > 0) {
    ssize_t count;
    while ((count = read(pidPipe[0], &waiter, sizeof(waiter))) < 0 && errno == EINTR) {
    }
    if (count != sizeof(waiter)) waiter = -1;
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }
  close(pidPipe[0]);
  return waiter;
}

class DesktopWakeScheduler : public WakeScheduler {
 public:
  DesktopWakeScheduler() {
    if (SystemdWakeScheduler::available()) timer_ = std::make_unique<SystemdWakeScheduler>();
  }

  HRESULT arm(const std::string& executable, const wallclock::CalendarFields& localTime) override {
    std::lock_guard<std::mutex> guard(mutex_);
    const std::string when = calendarText(localTime);
    if (timer_) {
      HRESULT hr = waiter_.clear();
      if (SUCCEEDED(hr)) hr = timer_->arm(executable, localTime);
      if (SUCCEEDED(hr)) logging::detail("timer", "start armed for " + when + " (systemd timer)");
      if (SUCCEEDED(hr) || hr == E_INVALIDARG) return hr;
      logging::warn("timer", "the user's service manager refused the timer; using a waiter");
    }
    const HRESULT hr = waiter_.arm(executable, localTime);
    if (SUCCEEDED(hr)) {
      logging::detail("timer", "start armed for " + when + " (waiter)");
    } else {
      logging::warn("timer", "the timed start for " + when + " could not be armed");
    }
    return hr;
  }

  HRESULT clear() override {
    std::lock_guard<std::mutex> guard(mutex_);
    HRESULT hr = timer_ ? timer_->clear() : S_OK;
    HRESULT waiterResult = waiter_.clear();
    hr = FAILED(hr) ? hr : waiterResult;
    logging::detail("timer", SUCCEEDED(hr) ? "timed start cleared" : "timed start not cleared");
    return hr;
  }

 private:
  std::mutex mutex_;
  std::unique_ptr<SystemdWakeScheduler> timer_;
  WaiterWakeScheduler waiter_;
};

}  // namespace

int runCommand(const std::vector<std::string>& argv) {
  if (argv.empty()) return -1;
  std::vector<char*> arguments;
  for (const std::string& argument : argv) arguments.push_back(const_cast<char*>(argument.c_str()));
  arguments.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  int spawned = posix_spawnp(&child, arguments[0], &actions, nullptr, arguments.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

SystemdWakeScheduler::SystemdWakeScheduler(CommandRunner run) : run_(std::move(run)) {}

bool SystemdWakeScheduler::available(const CommandRunner& run) {
  return run({"systemctl", "--user", "show-environment"}) == 0;
}

std::string SystemdWakeScheduler::unitName() const {
  return "quorbit-wake-" + std::to_string(getuid());
}

HRESULT SystemdWakeScheduler::arm(const std::string& executable,
                                  const wallclock::CalendarFields& localTime) {
  time_t unused = 0;
  if (executable.empty() || executable[0] != '/' || !toEpoch(localTime, unused)) {
    return E_INVALIDARG;
  }
  // The service manager expands "%" specifiers and "$" variables in a command line; a path that
  // holds them would start something else, so such a path is left to the waiter.
  if (executable.find_first_of("%$") != std::string::npos) return E_FAIL;
  HRESULT hr = clear();
  if (FAILED(hr)) return hr;
  // RemainAfterElapse=no unloads the timer once it has fired, so that its name is free again.
  std::vector<std::string> command = {"systemd-run",
                                      "--user",
                                      "--quiet",
                                      "--collect",
                                      "--on-calendar=" + calendarText(localTime),
                                      kWakeSystemProperty,
                                      "--timer-property=RemainAfterElapse=no",
                                      "--unit=" + unitName(),
                                      executable,
                                      kWakeArgument};
  if (!wakeRefused_.load() && run_(command) == 0) return S_OK;
  // A user service manager that may not set wake-up alarms (it lacks CAP_WAKE_ALARM, as it does
  // for every user but root) fails such a timer at once ("Result=resources"); --collect has
  // unloaded it by the time systemd-run returns. A timer without the wake-up still starts the
  // program while the machine is awake, so it is tried next; the waiter is left for when the
  // service manager refuses that too.
  command.erase(std::find(command.begin(), command.end(), kWakeSystemProperty));
  if (run_(command) != 0) return E_FAIL;
  if (!wakeRefused_.exchange(true)) logging::warn("timer", kWakeRefusedNotice);
  return S_OK;
}

HRESULT SystemdWakeScheduler::clear() {
  int status = run_({"systemctl", "--user", "stop", unitName() + ".timer"});
  return status == 0 || status == kUnitNotLoaded ? S_OK : E_FAIL;
}

WaiterWakeScheduler::WaiterWakeScheduler(std::string pidFile) : pidFile_(std::move(pidFile)) {
  if (pidFile_.empty()) {
    std::string folder = runtimeFolder();
    if (!folder.empty()) pidFile_ = folder + "/wake.pid";
  }
}

HRESULT WaiterWakeScheduler::arm(const std::string& executable,
                                 const wallclock::CalendarFields& localTime) {
  std::lock_guard<std::mutex> guard(mutex_);
  time_t target = 0;
  if (executable.empty() || executable[0] != '/' || !toEpoch(localTime, target)) {
    return E_INVALIDARG;
  }
  HRESULT hr = clearLocked();
  if (FAILED(hr)) return hr;
  if (pidFile_.empty()) return E_FAIL;
  int fd = open(pidFile_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return E_FAIL;
  std::string shellName = "sh";
  std::string option = "-c";
  std::string script = kWaitScript;
  std::string program = executable;
  std::string time = std::to_string(static_cast<long long>(target));
  std::string argument = kWakeArgument;
  char* argv[] = {shellName.data(), option.data(),   script.data(), program.data(),
                  time.data(),      argument.data(), nullptr};
  pid_t waiter = -1;
  if (lockNow(fd) && ftruncate(fd, 0) == 0) waiter = startWaiter(fd, argv);
  if (waiter > 0) {
    std::string text = std::to_string(waiter) + "\n";
    (void)!pwrite(fd, text.data(), text.size(), 0);
  }
  // The waiter holds the lock on its own from here on.
  close(fd);
  return waiter > 0 ? S_OK : E_FAIL;
}

HRESULT WaiterWakeScheduler::clear() {
  std::lock_guard<std::mutex> guard(mutex_);
  return clearLocked();
}

HRESULT WaiterWakeScheduler::clearLocked() {
  if (pidFile_.empty()) return S_OK;
  int fd = open(pidFile_.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return errno == ENOENT ? S_OK : E_FAIL;
  bool gone = lockNow(fd);
  if (!gone && errno == EWOULDBLOCK) {
    pid_t waiter = readPid(fd);
    if (waiter > 0 && waiter != getpid() && killWaiter(waiter)) {
      for (int step = 0; step < kKillWaitSteps && !(gone = lockNow(fd)); ++step) {
        usleep(kKillWaitStep);
      }
    }
  }
  if (gone) gone = ftruncate(fd, 0) == 0;
  close(fd);
  return gone ? S_OK : E_FAIL;
}

std::unique_ptr<WakeScheduler> makeWakeScheduler() {
  return std::make_unique<DesktopWakeScheduler>();
}

}  // namespace shell
