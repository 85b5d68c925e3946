// SPDX-License-Identifier: GPL-3.0-or-later
// Part of every test program: no test reaches the desktop's own buses (the developer's media
// player, network or notifications). A test that needs a bus starts a private one (PrivateBus.h).
#include <cstdlib>

namespace {

const bool noDesktopBus = [] {
  constexpr char kNowhere[] = "unix:path=/nonexistent/quorbit-test-no-bus";
  ::setenv("DBUS_SESSION_BUS_ADDRESS", kNowhere, 1);
  ::setenv("DBUS_SYSTEM_BUS_ADDRESS", kNowhere, 1);
  return true;
}();

}  // namespace
