// The program's entry. Besides the command line of a timed start, a few options prepare a run:
//   --service URL          points every outside address at the server URL, for this and later runs
//   --sign-in-from-env USER remembers USER with the password in $QUORBIT_PASSWORD as the last
//                          sign-in, so the program starts signed in
//   --tour FOLDER          shows each main view in turn, writes a picture of each into FOLDER and
//                          ends (for runs without a person, such as on a machine without a display)
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "Exe/settings/ProgramSettings.h"
#include "Exe/shell/ServiceAddress.h"
#include "Exe/shell/Startup.h"
#include "Exe/shell/Tour.h"
#include "Platform/base/Text.h"
#include "Shared/settings/Settings.h"

namespace {

constexpr char kPasswordVariable[] = "QUORBIT_PASSWORD";

int usage() {
  std::fputs(
      "usage: Quorbit [--service URL] [--sign-in-from-env USER] [--tour FOLDER] | AppRunAtTime\n",
      stderr);
  return 2;
}

bool rememberFromEnvironment(const std::string& user) {
  const char* password = std::getenv(kPasswordVariable);
  if (!password || !*password) {
    std::fprintf(stderr, "Quorbit: %s is not set\n", kPasswordVariable);
    return false;
  }
  const std::u16string secret = text::fromUtf8(password);
  // Nothing this process starts later (the timed start among them) inherits it.
  unsetenv(kPasswordVariable);
  Settings settings;
  return SUCCEEDED(LoadProgramSettings(settings)) &&
         SUCCEEDED(settings.RememberSignIn(text::fromUtf8(user), secret));
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string tourFolder;
  std::u16string commandLine;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool hasValue = i + 1 < args.size();
    if (arg == "--service" && hasValue) {
      if (FAILED(StoreServiceAddress(text::fromUtf8(args[++i])))) {
        std::fputs("Quorbit: --service needs an http or https address\n", stderr);
        return 2;
      }
    } else if (arg == "--sign-in-from-env" && hasValue) {
      if (!rememberFromEnvironment(args[++i])) return 2;
    } else if (arg == "--tour" && hasValue) {
      tourFolder = args[++i];
    } else if (arg.rfind("--", 0) == 0) {
      return usage();
    } else {
      if (!commandLine.empty()) commandLine.push_back(u' ');
      commandLine += text::fromUtf8(arg);
    }
  }
  StartupOptions options;
  if (!tourFolder.empty()) options.started = StartTour(tourFolder);
  const int exitCode = RunProgram(commandLine, options);
  if (!tourFolder.empty() && !FinishTour()) return 1;
  return exitCode;
}
