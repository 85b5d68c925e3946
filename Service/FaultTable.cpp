// SPDX-License-Identifier: GPL-3.0-or-later
#include "Service/FaultTable.h"

#include "Service/Numbers.h"

namespace quorbit::service {

std::string FaultTable::normalise(const std::string& path) {
  if (!path.empty() && path.front() == '/') return path;
  return "/" + path;
}

std::optional<Fault> FaultTable::parseKind(const std::string& kind, std::string& error) {
  std::string name = kind.substr(0, kind.find(':'));
  std::string argument = kind.find(':') == std::string::npos ? "" : kind.substr(kind.find(':') + 1);
  Fault fault;
  if (name == "delay") {
    fault.kind = Fault::Kind::Delay;
    auto milliseconds = parseIntInRange(argument, 0, 600000);
    if (!milliseconds) {
      error = "delay needs milliseconds from 0 to 600000";
      return std::nullopt;
    }
    fault.value = *milliseconds;
  } else if (name == "status" || name == "done") {
    fault.kind = name == "status" ? Fault::Kind::Status : Fault::Kind::Done;
    auto status = parseIntInRange(argument, 100, 599);
    if (!status) {
      error = name + " needs an HTTP status from 100 to 599";
      return std::nullopt;
    }
    fault.value = *status;
  } else if (name == "truncate" || name == "malformed" || name == "drop" || name == "oversize") {
    if (!argument.empty()) {
      error = name + " takes no argument";
      return std::nullopt;
    }
    fault.kind = name == "truncate"    ? Fault::Kind::Truncate
                 : name == "malformed" ? Fault::Kind::Malformed
                 : name == "oversize"  ? Fault::Kind::Oversize
                                       : Fault::Kind::Drop;
  } else {
    error =
        "unknown fault kind '" + name +
        "' (delay, status, done, truncate, malformed, drop, oversize, none)";
    return std::nullopt;
  }
  return fault;
}

bool FaultTable::parseAndSet(const std::string& entry, std::string& error) {
  // Splits at the last "=", because a path may contain one and a kind does not: "/a?x=1=drop"
  // gives the path "/a?x=1".
  size_t equals = entry.rfind('=');
  if (equals == std::string::npos || equals == 0) {
    error = "a fault is written PATH=KIND";
    return false;
  }
  return set(entry.substr(0, equals), entry.substr(equals + 1), error);
}

bool FaultTable::set(const std::string& path, const std::string& kind, std::string& error) {
  if (path.empty()) {
    error = "a fault needs a path";
    return false;
  }
  std::string key = normalise(path);
  std::optional<Fault> fault;
  if (kind != "none") {
    fault = parseKind(kind, error);
    if (!fault) return false;
  }
  std::lock_guard<std::mutex> guard(mutex_);
  // Removing before appending keeps one entry for each path and moves a changed one to the end,
  // which affects the precedence in find.
  std::erase_if(faults_, [&](const auto& entry) { return entry.first == key; });
  if (fault) faults_.emplace_back(key, *fault);
  return true;
}

void FaultTable::clear() {
  std::lock_guard<std::mutex> guard(mutex_);
  faults_.clear();
}

std::optional<Fault> FaultTable::find(const std::string& path) const {
  std::lock_guard<std::mutex> guard(mutex_);
  for (const auto& [pattern, fault] : faults_) {
    bool prefix = !pattern.empty() && pattern.back() == '*';
    if (prefix ? path.compare(0, pattern.size() - 1, pattern, 0, pattern.size() - 1) == 0
               : path == pattern) {
      return fault;
    }
  }
  return std::nullopt;
}

}  // namespace quorbit::service
