// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

namespace quorbit::service {

// Which server the service answers like where servers differ: the 2010 interface (cursored
// friends and followers pages, the versioned "1/" paths, deleting direct messages) or a GNU
// social server (lists paged by number, 100 users a page, no versioned paths, no deleting of
// direct messages).
enum class Dialect { Twitter2010, GnuSocial };

struct ServiceOptions {
  int port = 8180;       // 0: any free port
  std::string database;  // empty: a fresh in-memory database
  bool seed = false;     // drop everything and seed the demo data again
  int statuses = 150;    // statuses made when seeding
  int readers = 25;      // reader accounts made when seeding
  Dialect dialect = Dialect::Twitter2010;
  int textLimit = -1;  // characters of a status or message, 0: no limit; -1: the dialect's own
  std::vector<std::string> faults;  // "PATH=KIND"
  bool help = false;
  bool version = false;  // --version: print the version and stop
};

// Reads the command line; on failure `error` says what is wrong.
bool parseServiceOptions(int argc, const char* const* argv, ServiceOptions& options,
                         std::string& error);

const char* serviceUsage();

// The text limit the service enforces: the option's, else 140 for the 2010 interface and 1000,
// a GNU social site's usual setting, for the other.
int textLimitOf(const ServiceOptions& options);

}  // namespace quorbit::service
