// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/inspect/Options.h"

#include <algorithm>
#include <cstdlib>

Options::Options(const std::vector<std::string>& args, const std::vector<std::string>& flags) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // A bare "--" is too short to name an option and stays plain.
    if (a.size() < 3 || a.compare(0, 2, "--") != 0) {
      plain_.push_back(a);
      continue;
    }
    const std::string name = a.substr(2);
    if (std::find(flags.begin(), flags.end(), name) != flags.end()) {
      flags_.push_back(name);
    } else if (i + 1 < args.size()) {
      // The value is taken as it is, even if it starts with "--".
      values_.emplace_back(name, args[++i]);
    } else {
      error_ = "option --" + name + " needs a value";
    }
  }
}

std::optional<std::string> Options::value(const std::string& name) const {
  // The first of repeated options wins.
  for (const auto& [key, value] : values_) {
    if (key == name) return value;
  }
  return std::nullopt;
}

bool Options::flag(const std::string& name) const {
  return std::find(flags_.begin(), flags_.end(), name) != flags_.end();
}

std::optional<std::string> secretFromEnvironment(const std::optional<std::string>& variable) {
  if (!variable) return std::nullopt;
  const char* value = std::getenv(variable->c_str());
  if (!value) return std::nullopt;
  // A variable set to nothing still counts as set.
  return std::string(value);
}

std::optional<TimelineKind> timelineKindNamed(const std::string& name) {
  static const std::pair<const char*, TimelineKind> kKinds[] = {
      {"Tweets", TimelineKind::Tweets},
      {"Mentions", TimelineKind::Mentions},
      {"DMReceived", TimelineKind::DMReceived},
      {"DMSent", TimelineKind::DMSent},
      {"Favorites", TimelineKind::Favorites},
      {"UserTimeline", TimelineKind::UserTimeline},
      {"Public", TimelineKind::Public},
      {"Network", TimelineKind::Network},
      {"Tag", TimelineKind::Tag},
      {"Group", TimelineKind::Group},
      {"Search", TimelineKind::Search},
  };
  for (const auto& [text, kind] : kKinds) {
    if (name == text) return kind;
  }
  return std::nullopt;
}
