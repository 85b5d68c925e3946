// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/PrivateBus.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace {

void save(const char* name, std::string& value, bool& had) {
  const char* v = std::getenv(name);
  had = v != nullptr;
  value = v ? v : "";
}

void restore(const char* name, const std::string& value, bool had) {
  if (had) {
    ::setenv(name, value.c_str(), 1);
  } else {
    ::unsetenv(name);
  }
}

// The first line the daemon prints is its address; it comes within moments of the start.
std::string readAddress(int fd) {
  std::string line;
  for (;;) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 10000) <= 0) return {};
    char c = 0;
    if (::read(fd, &c, 1) != 1) return {};
    if (c == '\n') return line;
    line += c;
  }
}

// A session bus that starts no services of its own: only the test's peers are on it.
constexpr char kConfig[] =
    "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
    " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
    "<busconfig><type>session</type><listen>unix:tmpdir=/tmp</listen>"
    "<auth>EXTERNAL</auth><policy context=\"default\">"
    "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
    "<allow own=\"*\"/></policy></busconfig>\n";

std::string writeConfig() {
  char path[] = "/tmp/quorbit-bus-XXXXXX";
  const int fd = ::mkstemp(path);
  if (fd < 0) return {};
  const bool written = ::write(fd, kConfig, sizeof kConfig - 1) == sizeof kConfig - 1;
  ::close(fd);
  if (!written) {
    ::unlink(path);
    return {};
  }
  return path;
}

}  // namespace

PrivateBus::PrivateBus() {
  config_ = writeConfig();
  if (config_.empty()) return;
  const std::string configArgument = "--config-file=" + config_;
  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) return;
  char* argv[] = {const_cast<char*>("dbus-daemon"),     const_cast<char*>(configArgument.c_str()),
                  const_cast<char*>("--nofork"),        const_cast<char*>("--nopidfile"),
                  const_cast<char*>("--print-address"), nullptr};
  const int devNull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
  const pid_t parent = ::getpid();
  pid_ = devNull < 0 ? -1 : ::fork();
  if (pid_ == 0) {
    // The daemon ends with the test program, also when that one aborts or is killed (a sanitizer
    // report, a time-out), instead of staying behind for good. Only async-signal-safe calls here.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != parent) ::_exit(127);
    ::dup2(out[1], STDOUT_FILENO);
    ::dup2(devNull, STDERR_FILENO);
    ::dup2(devNull, STDIN_FILENO);
    ::execvp("dbus-daemon", argv);
    ::_exit(127);
  }
  if (devNull >= 0) ::close(devNull);
  ::close(out[1]);
  if (pid_ < 0) {
    ::close(out[0]);
    return;
  }
  address_ = readAddress(out[0]);
  ::close(out[0]);
  if (address_.empty()) return;
  save("DBUS_SESSION_BUS_ADDRESS", savedSession_, hadSession_);
  save("DBUS_SYSTEM_BUS_ADDRESS", savedSystem_, hadSystem_);
  ::setenv("DBUS_SESSION_BUS_ADDRESS", address_.c_str(), 1);
  ::setenv("DBUS_SYSTEM_BUS_ADDRESS", address_.c_str(), 1);
}

PrivateBus::~PrivateBus() {
  if (!config_.empty()) ::unlink(config_.c_str());
  if (!address_.empty()) {
    restore("DBUS_SESSION_BUS_ADDRESS", savedSession_, hadSession_);
    restore("DBUS_SYSTEM_BUS_ADDRESS", savedSystem_, hadSystem_);
  }
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
  }
}
