// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs a scope as on a phone-sized screen or on a desktop, whatever screen the test has: the
// window layer reads QUORBIT_SCREEN at each decision.
#include <cstdlib>

class ScreenFormScope {
 public:
  explicit ScreenFormScope(const char* form) { ::setenv("QUORBIT_SCREEN", form, 1); }
  ~ScreenFormScope() { ::unsetenv("QUORBIT_SCREEN"); }
  ScreenFormScope(const ScreenFormScope&) = delete;
  ScreenFormScope& operator=(const ScreenFormScope&) = delete;
};
