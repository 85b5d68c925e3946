/*
 * Starts the service as a child process with the demo password in its environment, and learns its
 * port from the first line it prints through a pipe. The constructor returns early on failure and
 * leaves port_ at 0, which is how a caller tells that nothing is running.
 */
#include "ServiceProcess.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

extern char** environ;

namespace {

// The first line the service prints, read with a time limit.
std::string firstLine(int fd) {
  std::string line;
  // A read may return part of a line, so pieces are joined until a line break, 256 bytes, a closed
  // pipe or ten seconds of silence.
  while (line.find('\n') == std::string::npos && line.size() < 256) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 10000) <= 0) break;
    char buffer[128];
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n <= 0) break;
    line.append(buffer, static_cast<std::size_t>(n));
  }
  return line;
}

}  // namespace

ServiceProcess::ServiceProcess(const std::string& demoPassword) {
  const std::string program = std::string(QUORBIT_BIN_DIR) + "/quorbit-service";
  if (::access(program.c_str(), X_OK) != 0) return;
  int out[2];
  if (::pipe(out) != 0) return;

  std::vector<std::string> env = {"QUORBIT_DEMO_PASSWORD=" + demoPassword};
  for (char** e = environ; *e; ++e) {
    if (std::strncmp(*e, "QUORBIT_DEMO_PASSWORD=", 22) != 0) env.emplace_back(*e);
  }
  // These pointers refer into env, which must not change until the spawn.
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("--port"),
                  const_cast<char*>("0"), nullptr};

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  int err = ::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  if (err != 0) {
    pid_ = -1;
    ::close(out[0]);
    return;
  }
  // The parent's write end is closed by now, so a child that exits without printing ends the read
  // at once.
  std::string line = firstLine(out[0]);
  ::close(out[0]);
  const std::string prefix = "listening 127.0.0.1:";
  if (line.rfind(prefix, 0) == 0) port_ = std::atoi(line.c_str() + prefix.size());
}

ServiceProcess::~ServiceProcess() {
  // Tests pid_ and not port_, so a child that never reported its port is stopped too.
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  int status = 0;
  ::waitpid(pid_, &status, 0);
}

std::u16string ServiceProcess::base() const {
  std::string b = "http://127.0.0.1:" + std::to_string(port_) + "/";
  return {b.begin(), b.end()};
}
