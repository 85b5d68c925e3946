// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/desktop/ProgramProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace {

using namespace std::chrono_literals;

std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

void ProgramProcessTest::SetUp() {
  char pattern[] = "/tmp/quorbit-program-XXXXXX";
  root_ = ::mkdtemp(pattern);
  for (const char* name : {"config", "cache", "run"}) {
    ::mkdir((root_ + "/" + name).c_str(), 0700);
  }
}

void ProgramProcessTest::TearDown() { std::filesystem::remove_all(root_); }

int ProgramProcessTest::run(const std::vector<std::string>& args,
                            const std::map<std::string, std::string>& extra,
                            const char* executable,
                            const std::function<bool(const std::string&)>& endWhen) {
  const std::map<std::string, std::string> own = {{"XDG_CONFIG_HOME", root_ + "/config"},
                                                  {"XDG_CACHE_HOME", root_ + "/cache"},
                                                  {"XDG_RUNTIME_DIR", root_ + "/run"}};
  std::vector<std::string> variables;
  for (char** entry = environ; *entry; ++entry) {
    const std::string variable = *entry;
    const std::string name = variable.substr(0, variable.find('='));
    if (name == "DISPLAY" || name == "WAYLAND_DISPLAY" || name == "QT_QPA_PLATFORM" ||
        own.count(name) || extra.count(name)) {
      continue;
    }
    variables.push_back(variable);
  }
  for (const auto& set : {own, extra}) {
    for (const auto& [name, value] : set) variables.push_back(name + "=" + value);
  }
  std::vector<char*> env;
  for (std::string& variable : variables) env.push_back(variable.data());
  env.push_back(nullptr);
  std::vector<std::string> words = {executable};
  words.insert(words.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  const std::string errFile = root_ + "/stderr";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t program = 0;
  const int spawned = posix_spawn(&program, argv[0], &actions, nullptr, argv.data(), env.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -2;
  int status = 0;
  pid_t ended = 0;
  bool told = false;
  for (auto end = std::chrono::steady_clock::now() + 30s;
       (ended = waitpid(program, &status, WNOHANG)) == 0 &&
       std::chrono::steady_clock::now() < end;) {
    if (endWhen && !told && endWhen(readFile(errFile))) {
      kill(program, SIGTERM);
      told = true;
    }
    std::this_thread::sleep_for(10ms);
  }
  if (ended == 0) {
    kill(program, SIGKILL);
    waitpid(program, &status, 0);
  }
  err_ = readFile(errFile);
  return ended != 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}
