// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A D-Bus daemon of the test's own (never the user's bus), standing in for both the session and
// the system bus while it lives: its address is put in DBUS_SESSION_BUS_ADDRESS and
// DBUS_SYSTEM_BUS_ADDRESS, and the previous values come back when it ends. The daemon's own
// messages go nowhere, so a test's output stays clean.
#include <sys/types.h>

#include <string>

class PrivateBus {
 public:
  PrivateBus();
  ~PrivateBus();
  PrivateBus(const PrivateBus&) = delete;
  PrivateBus& operator=(const PrivateBus&) = delete;

  bool running() const { return !address_.empty(); }
  const std::string& address() const { return address_; }

 private:
  pid_t pid_ = -1;
  std::string address_;
  std::string config_;
  std::string savedSession_;
  std::string savedSystem_;
  bool hadSession_ = false;
  bool hadSystem_ = false;
};
