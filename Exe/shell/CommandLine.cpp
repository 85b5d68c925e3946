// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/shell/CommandLine.h"

#include <string_view>
#include <utility>

#include "Platform/base/Text.h"

namespace {

struct ValueOption {
  std::string_view name;
  std::string CommandLine::*field;
  bool tourOnly = false;
};

constexpr ValueOption kValueOptions[] = {
    {"--service", &CommandLine::service},
    {"--sign-in-from-env", &CommandLine::signInUser},
    {"--tour", &CommandLine::tourFolder, true},
};

CommandLine answer(CommandLine::Action action, std::string refusal = {}) {
  CommandLine line;
  line.action = action;
  line.refusal = std::move(refusal);
  return line;
}

CommandLine refuse(std::string why) { return answer(CommandLine::Action::Refuse, std::move(why)); }

const ValueOption* findValueOption(std::string_view name, CommandSet commands) {
  for (const ValueOption& option : kValueOptions) {
    if (option.name == name && (!option.tourOnly || commands == CommandSet::Tour)) return &option;
  }
  return nullptr;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args, CommandSet commands) {
  CommandLine line;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") return answer(CommandLine::Action::Help);
    if (arg == "--version") return answer(CommandLine::Action::Version);
    if (arg.rfind("-", 0) != 0 || arg == "-") {
      if (!line.startWords.empty()) line.startWords.push_back(u' ');
      line.startWords += text::fromUtf8(arg);
      continue;
    }
    const std::size_t equals = arg.find('=');
    const std::string_view name = std::string_view(arg).substr(0, equals);
    const ValueOption* option = findValueOption(name, commands);
    if (!option) return refuse("unknown option " + std::string(name));
    std::string value;
    if (equals != std::string::npos) {
      value = arg.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      value = args[++i];
    }
    if (value.empty()) return refuse(std::string(name) + " needs a value");
    line.*(option->field) = std::move(value);
  }
  return line;
}

std::string CommandLineUsage(CommandSet commands) {
  const bool tour = commands == CommandSet::Tour;
  std::string usage = tour ? "Usage: quorbit-tour [OPTION]...\n"
                             "Quorbit with its tour of the main views, for runs without a person.\n"
                           : "Usage: quorbit [OPTION]...\n"
                             "A client for Twitter-compatible microblogging services.\n";
  usage +=
      "\n"
      "  --service URL            use the server at URL (http or https), now and later\n"
      "  --sign-in-from-env USER  remember USER, with the password in $QUORBIT_PASSWORD,\n"
      "                           as the account to sign in with\n";
  if (tour) {
    usage +=
        "  --tour FOLDER            show each main view, save a picture of each into FOLDER\n"
        "                           and end\n";
  }
  usage +=
      "  -h, --help               show this help and end\n"
      "  --version                show the version and end\n"
      "\n"
      "Settings: $XDG_CONFIG_HOME/Quorbit (~/.config/Quorbit), cache: $XDG_CACHE_HOME/Quorbit\n"
      "(~/.cache/Quorbit). A normal close ends with exit code 18.\n";
  return usage;
}
