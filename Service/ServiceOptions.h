#pragma once

#include <string>
#include <vector>

namespace quorbit::service {

struct ServiceOptions {
  int port = 8180;                  // 0: any free port
  std::string database;             // empty: a fresh in-memory database
  bool seed = false;                // drop everything and seed the demo data again
  int statuses = 150;               // statuses made when seeding
  std::vector<std::string> faults;  // "PATH=KIND"
  bool help = false;
};

// Reads the command line; on failure `error` says what is wrong.
bool parseServiceOptions(int argc, const char* const* argv, ServiceOptions& options,
                         std::string& error);

const char* serviceUsage();

}  // namespace quorbit::service
