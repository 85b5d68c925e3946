// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/shell/CommandLine.h"

#include <iterator>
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

// The toolkit's own options, passed to it untouched: those that take a value, then switches.
constexpr std::string_view kToolkitValueOptions[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin",  "qwindowgeometry",
    "qwindowicon", "qwindowtitle",     "session",       "style",   "stylesheet",
    "display",  "name",               "visual",        "geometry", "im"};
constexpr std::string_view kToolkitSwitches[] = {"reverse", "widgetcount", "nograb", "dograb",
                                                 "sync",    "qmljsdebugger"};

// The option's name without its dashes, when it has one or two; empty otherwise.
std::string_view bareName(std::string_view name) {
  if (name.rfind("--", 0) == 0) return name.substr(2);
  if (name.rfind("-", 0) == 0) return name.substr(1);
  return {};
}

bool isOneOf(std::string_view name, const std::string_view* begin, const std::string_view* end) {
  for (const std::string_view* entry = begin; entry != end; ++entry) {
    if (*entry == name) return true;
  }
  return false;
}

// Takes a toolkit option at args[i] (and its value) into line; false when args[i] is none.
bool takeToolkitOption(const std::vector<std::string>& args, std::size_t& i, CommandLine& line) {
  const std::string& arg = args[i];
  const std::size_t equals = arg.find('=');
  const std::string_view name = bareName(std::string_view(arg).substr(0, equals));
  if (isOneOf(name, std::begin(kToolkitSwitches), std::end(kToolkitSwitches))) {
    line.toolkitArguments.push_back(arg);
    return true;
  }
  if (!isOneOf(name, std::begin(kToolkitValueOptions), std::end(kToolkitValueOptions))) {
    return false;
  }
  line.toolkitArguments.push_back(arg);
  if (name == "platform" || name == "display") line.toolkitNamesDisplay = true;
  if (equals == std::string::npos && i + 1 < args.size()) line.toolkitArguments.push_back(args[++i]);
  return true;
}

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
    if (arg == "--verbose") {
      line.verbose = true;
      continue;
    }
    const std::size_t equals = arg.find('=');
    const std::string_view name = std::string_view(arg).substr(0, equals);
    const ValueOption* option = findValueOption(name, commands);
    if (!option && takeToolkitOption(args, i, line)) continue;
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
      "  --verbose                also log each request, timer and bus event on stderr\n"
      "  -h, --help               show this help and end\n"
      "  --version                show the version and end\n"
      "\n"
      "The toolkit's standard options (-platform NAME, -style NAME, -reverse, ...) are\n"
      "passed to it. Warnings and errors are logged on stderr.\n"
      "Settings: $XDG_CONFIG_HOME/Quorbit (~/.config/Quorbit), cache: $XDG_CACHE_HOME/Quorbit\n"
      "(~/.cache/Quorbit). A normal close ends with exit code 18.\n";
  return usage;
}
