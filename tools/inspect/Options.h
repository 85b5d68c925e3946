// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reading "--name value" options and plain arguments of one command.
#include <optional>
#include <string>
#include <vector>

#include "Exe/timeline/TimelineKind.h"

class Options {
 public:
  // flags: options that take no value; every other "--x" takes the next argument as its value.
  Options(const std::vector<std::string>& args, const std::vector<std::string>& flags);

  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }
  std::optional<std::string> value(const std::string& name) const;
  bool flag(const std::string& name) const;
  const std::vector<std::string>& plain() const { return plain_; }

 private:
  std::vector<std::pair<std::string, std::string>> values_;
  std::vector<std::string> flags_;
  std::vector<std::string> plain_;
  std::string error_;
};

// The timeline kind of a --kind value (Tweets, Mentions, DMReceived, DMSent, Favorites,
// UserTimeline); none for any other text.
std::optional<TimelineKind> timelineKindNamed(const std::string& name);

// The value of the environment variable named, for passwords that never travel on a command line.
std::optional<std::string> secretFromEnvironment(const std::optional<std::string>& variable);
