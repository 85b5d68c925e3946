// SPDX-License-Identifier: GPL-3.0-or-later
#include "Service/ServiceOptions.h"

#include <string_view>

#include "Service/Numbers.h"

namespace quorbit::service {

const char* serviceUsage() {
  return "usage: quorbit-service [--port N] [--db FILE] [--seed] [--fault PATH=KIND]...\n"
         "  --port N     listen on 127.0.0.1:N (default 8180; 0 picks a free port)\n"
         "  --db FILE    use FILE (created and seeded when new); default: a fresh in-memory one\n"
         "  --seed       drop the data of --db FILE and seed the demo data again\n"
         "  --statuses N number of statuses to seed (20 to 20000, default 150)\n"
         "  --readers N  number of reader accounts to seed (25 to 1000, default 25)\n"
         "  --dialect D  answer like D where servers differ: 2010 (default) or gnusocial\n"
         "  --text-limit N  characters a status or message may have (0 to 100000, 0: no limit;\n"
         "               default 140, or 1000 with gnusocial, which also tells it in its config)\n"
         "  --fault P=K  inject a fault into the answers of path P; K is delay:MS, status:CODE,\n"
         "               truncate, malformed or drop (repeatable)\n"
         "  --version    print the version and stop\n"
         "The demo password for seeding may be set in the environment variable\n"
         "QUORBIT_DEMO_PASSWORD; see Service/README.md.\n";
}

bool parseServiceOptions(int argc, const char* const* argv, ServiceOptions& options,
                         std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    auto value = [&](const char* name) -> const char* {
      if (i + 1 >= argc) {
        error = std::string(name) + " needs a value";
        return nullptr;
      }
      return argv[++i];
    };
    if (arg == "--port") {
      const char* text = value("--port");
      if (!text) return false;
      auto port = parseIntInRange(text, 0, 65535);
      if (!port) {
        error = "--port needs a number from 0 to 65535";
        return false;
      }
      options.port = *port;
    } else if (arg == "--statuses") {
      const char* text = value("--statuses");
      if (!text) return false;
      auto count = parseIntInRange(text, 20, 20000);
      if (!count) {
        error = "--statuses needs a number from 20 to 20000";
        return false;
      }
      options.statuses = *count;
    } else if (arg == "--readers") {
      const char* text = value("--readers");
      if (!text) return false;
      auto count = parseIntInRange(text, 25, 1000);
      if (!count) {
        error = "--readers needs a number from 25 to 1000";
        return false;
      }
      options.readers = *count;
    } else if (arg == "--dialect") {
      const char* text = value("--dialect");
      if (!text) return false;
      std::string_view t = text;
      if (t == "2010") {
        options.dialect = Dialect::Twitter2010;
      } else if (t == "gnusocial") {
        options.dialect = Dialect::GnuSocial;
      } else {
        error = "--dialect needs 2010 or gnusocial";
        return false;
      }
    } else if (arg == "--text-limit") {
      const char* text = value("--text-limit");
      if (!text) return false;
      const std::optional<int> limit = parseIntInRange(text, 0, 100000);
      if (!limit) {
        error = "--text-limit needs a number from 0 to 100000";
        return false;
      }
      options.textLimit = *limit;
    } else if (arg == "--db") {
      const char* text = value("--db");
      if (!text) return false;
      options.database = text;
    } else if (arg == "--seed") {
      options.seed = true;
    } else if (arg == "--fault") {
      const char* text = value("--fault");
      if (!text) return false;
      options.faults.emplace_back(text);
    } else if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--version") {
      options.version = true;
    } else {
      error = "unknown option " + std::string(arg);
      return false;
    }
  }
  return true;
}

int textLimitOf(const ServiceOptions& options) {
  if (options.textLimit >= 0) return options.textLimit;
  return options.dialect == Dialect::GnuSocial ? 1000 : 140;
}

}  // namespace quorbit::service
