// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace quorbit::service {

// A fault that the service injects into the answers of one path, so that clients can be tested
// against slow, failing, cut and broken answers.
struct Fault {
  // Done: the request is carried out, then answered with an error status all the same.
  // Oversize: the answer is made larger than a client takes in (9 MiB) by a comment.
  enum class Kind { Delay, Status, Done, Truncate, Malformed, Drop, Oversize };
  Kind kind = Kind::Delay;
  int value = 0;  // milliseconds for Delay, the HTTP status for Status and Done
};

// Faults by path. A path matches exactly, or by prefix when it ends in "*"; the leading "/" may be
// left out. Changed at run time from the control endpoint while requests read it.
class FaultTable {
 public:
  // "PATH=delay:MS", "PATH=status:CODE", "PATH=done:CODE", "PATH=truncate", "PATH=malformed",
  // "PATH=drop", "PATH=oversize".
  bool parseAndSet(const std::string& entry, std::string& error);
  // Sets or, for kind "none", clears the fault of one path.
  bool set(const std::string& path, const std::string& kind, std::string& error);
  void clear();
  std::optional<Fault> find(const std::string& path) const;

  static std::optional<Fault> parseKind(const std::string& kind, std::string& error);

 private:
  static std::string normalise(const std::string& path);

  mutable std::mutex mutex_;
  std::vector<std::pair<std::string, Fault>> faults_;
};

}  // namespace quorbit::service
