// SPDX-License-Identifier: GPL-3.0-or-later
// quorbit-inspect COMMAND ARG...: a developer's view of what the system's own code makes of saved
// answers and of a running service.
#include <cstdio>
#include <map>
#include <string>

#include "tools/inspect/Commands.h"

// Looks up the first argument in a table of commands and passes the rest to the function found,
// whose return value becomes the exit code. Usage errors go to stderr and give 2, which keeps
// stdout for results; `printJson` gives 0 whatever HRESULT the JSON carries.
int usageError(const std::string& message) {
  std::fprintf(stderr, "quorbit-inspect: %s\n", message.c_str());
  return 2;
}

int printJson(const std::string& json) {
  std::fwrite(json.data(), 1, json.size(), stdout);
  std::fputc('\n', stdout);
  return 0;
}

int main(int argc, char** argv) {
  const std::map<std::string, int (*)(const Arguments&)> commands = {
      {"timeline", inspectTimeline},   {"user", inspectUser},
      {"userlist", inspectUserList},   {"date", inspectDate},
      {"html", inspectHtml},           {"get", inspectGet},
      {"fetch", inspectFetch},         {"setting", inspectSetting},
      {"urlencode", inspectUrlEncode}, {"entry", inspectEntry},
      {"post", inspectPost},           {"dm", inspectDirectMessage},
      {"retweet", inspectRetweet},     {"upload", inspectUpload},
      {"shorten", inspectShorten},     {"conversation", inspectConversation},
      {"config", inspectConfig},       {"outbox", inspectOutbox},
      {"mute", inspectMute},
  };
  std::string names;
  for (const auto& [name, _] : commands) names += " " + name;
  const std::string usage = "usage: quorbit-inspect COMMAND ARG... (commands:" + names + ")";
  if (argc < 2) return usageError(usage);
  // Asked for, the usage is the answer: on stdout, and no error.
  if (const std::string first = argv[1]; first == "--help" || first == "-h" || first == "help") {
    std::printf("%s\n", usage.c_str());
    return 0;
  }
  const auto command = commands.find(argv[1]);
  if (command == commands.end()) return usageError(std::string("unknown command ") + argv[1]);
  return command->second(Arguments(argv + 2, argv + argc));
}
