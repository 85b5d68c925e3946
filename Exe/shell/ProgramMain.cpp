// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/shell/ProgramMain.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Exe/settings/ProgramSettings.h"
#include "Exe/shell/CommandLine.h"
#include "Exe/shell/ProgramVersion.h"
#include "Exe/shell/Startup.h"
#include "Platform/base/Log.h"
#include "Platform/base/Text.h"
#include "Platform/shell/PrivateMemory.h"
#include "Platform/ui/Window.h"
#include "Shared/service/ServiceAddress.h"
#include "Shared/settings/Settings.h"

namespace {

constexpr char kPasswordVariable[] = "QUORBIT_PASSWORD";
constexpr int kUsageExitCode = 2;

bool rememberFromEnvironment(const std::string& user) {
  char* password = std::getenv(kPasswordVariable);
  if (!password || !*password) {
    std::fprintf(stderr, "Quorbit: %s is not set\n", kPasswordVariable);
    return false;
  }
  std::u16string secret = text::fromUtf8(password);
  // unsetenv only drops the entry from the list: its bytes would stay in the process's
  // environment block (what others read in /proc) until overwritten. Nothing this process starts
  // later (the timed start among them) inherits it.
  explicit_bzero(password, std::strlen(password));
  unsetenv(kPasswordVariable);
  Settings settings;
  const bool remembered = SUCCEEDED(LoadProgramSettings(settings)) &&
                          SUCCEEDED(settings.RememberSignIn(text::fromUtf8(user), secret));
  std::fill(secret.begin(), secret.end(), u'\0');
  return remembered;
}

// Stores what the options ask for before the run; false (with the reason on stderr) ends it.
bool prepare(const CommandLine& line) {
  if (!line.service.empty() && FAILED(StoreServiceAddress(text::fromUtf8(line.service)))) {
    std::fputs("Quorbit: --service needs an http or https address\n", stderr);
    return false;
  }
  return line.signInUser.empty() || rememberFromEnvironment(line.signInUser);
}

}  // namespace

int ProgramMain(const std::vector<std::string>& args, const ProgramTour* tour) {
  // Before anything else: a password may be in the environment already, and any start may come to
  // hold one. A crash then leaves no core dump with it in the clear, and no other process of the
  // user can read it out of this one's memory.
  shell::keepMemoryPrivate();
  const CommandSet commands = tour ? CommandSet::Tour : CommandSet::Program;
  const CommandLine line = ParseCommandLine(args, commands);
  switch (line.action) {
    case CommandLine::Action::Help:
      std::fputs(CommandLineUsage(commands).c_str(), stdout);
      return 0;
    case CommandLine::Action::Version:
      std::printf("Quorbit %s\n", kProgramVersionUtf8);
      return 0;
    case CommandLine::Action::Refuse:
      std::fprintf(stderr, "Quorbit: %s\nTry '%s --help' for the options.\n", line.refusal.c_str(),
                   tour ? "quorbit-tour" : "quorbit");
      return kUsageExitCode;
    case CommandLine::Action::Run:
      break;
  }
  logging::setVerbose(line.verbose || logging::verbose());
  ui::setToolkitArguments(line.toolkitArguments);
  if (!prepare(line)) return kUsageExitCode;
  const bool touring = tour && !line.tourFolder.empty();
  StartupOptions options;
  options.needsDisplay = !line.toolkitNamesDisplay;
  if (touring) {
    options.started = tour->start(line.tourFolder);
    options.needsDisplay = false;  // it draws off the screen without one
  }
  const int exitCode = RunProgram(line.startWords, options);
  if (touring && !tour->finish()) return 1;
  return exitCode;
}
