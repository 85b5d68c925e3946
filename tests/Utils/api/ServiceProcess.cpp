/*
 * Runs the quorbit-service program as a child process and learns its port from the first line it
 * prints into a pipe. Any failure on the way leaves port_ at 0, which running() reports as false.
 * A child that started but never announced a port keeps its pid_, so the destructor still stops
 * it.
 */
#include "tests/Utils/api/ServiceProcess.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string_view>
#include <vector>

#include "Platform/base/Text.h"

extern char** environ;

namespace api_test {
namespace {

// Limits the wait for each single byte, not for the whole line.
constexpr int kStartMilliseconds = 10000;

// The first line the service prints, "listening 127.0.0.1:PORT"; empty on time-out or end.
std::string readFirstLine(int fd) {
  std::string line;
  char c = 0;
  while (line.size() < 256) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, kStartMilliseconds) <= 0 || read(fd, &c, 1) != 1) return {};
    if (c == '\n') return line;
    line += c;
  }
  return {};
}

}  // namespace

ServiceProcess::ServiceProcess() {
  int out[2];
  if (pipe(out) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);

  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  env.push_back(std::string("QUORBIT_DEMO_PASSWORD=") + kPassword);
  std::vector<char*> envp;
  // Pointers are taken only once env is complete, since a growing vector may move its strings.
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string program = std::string(QUORBIT_BIN_DIR) + "/quorbit-service";
  std::string portOption = "--port";
  std::string portValue = "0";
  char* argv[] = {program.data(), portOption.data(), portValue.data(), nullptr};

  const bool started =
      posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv, envp.data()) == 0;
  posix_spawn_file_actions_destroy(&actions);
  // With the parent's write end still open, a child that dies early would not end the pipe, and
  // the read would wait for the full time-out.
  close(out[1]);
  if (!started) pid_ = -1;
  const std::string line = started ? readFirstLine(out[0]) : std::string();
  close(out[0]);
  constexpr std::string_view kPrefix = "listening 127.0.0.1:";
  if (line.rfind(kPrefix, 0) == 0) {
    port_ = text::parseDecimal(text::fromLatin1(line.substr(kPrefix.size())));
  }
}

ServiceProcess::~ServiceProcess() {
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  // Collects the ended child so that no zombie stays behind; blocks until it has exited.
  waitpid(pid_, &status, 0);
}

std::u16string ServiceProcess::base() const {
  return text::fromLatin1("http://127.0.0.1:" + std::to_string(port_) + "/");
}

}  // namespace api_test
