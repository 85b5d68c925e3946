// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop's message buses, for the device services that speak D-Bus (notifications, the media
// player, the network and modem managers). Inside Platform/device only: its callers never see Qt.
//
// A bus that is not there (no session, a bus that went away) is simply absent: nothing is printed
// and nothing is started, so a missing desktop service reads as "not available" to the caller.
#include <QtDBus/QDBusConnection>
#include <optional>

namespace device::bus {

enum class Kind { Session, System };

// The connection to the bus of that kind, made on first use and made again when the bus's address
// changes or the connection was lost; empty when no bus can be reached or the process has no
// application object yet. The session bus is the
// one of DBUS_SESSION_BUS_ADDRESS or $XDG_RUNTIME_DIR/bus; the system bus the one of
// DBUS_SYSTEM_BUS_ADDRESS or the standard socket.
std::optional<QDBusConnection> connect(Kind kind);

// How long a call to a desktop service may take before it counts as failed.
inline constexpr int kCallTimeoutMs = 3000;

}  // namespace device::bus
