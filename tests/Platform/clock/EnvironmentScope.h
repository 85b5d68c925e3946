// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sets an environment variable for one test and puts the old value back afterwards; TZ changes
// reach the C library through tzset().
#include <stdlib.h>
#include <time.h>

#include <optional>
#include <string>

class EnvironmentScope {
 public:
  EnvironmentScope(const char* name, const char* value) : name_(name) {
    if (const char* old = getenv(name)) old_ = old;
    setenv(name, value, 1);
    tzset();
  }
  ~EnvironmentScope() {
    if (old_) {
      setenv(name_.c_str(), old_->c_str(), 1);
    } else {
      unsetenv(name_.c_str());
    }
    tzset();
  }
  EnvironmentScope(const EnvironmentScope&) = delete;
  EnvironmentScope& operator=(const EnvironmentScope&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};
