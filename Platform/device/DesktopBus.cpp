// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/device/DesktopBus.h"

#include <sys/stat.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QString>
#include <cstdlib>
#include <mutex>
#include <string>

namespace device::bus {

namespace {

bool isSocket(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode);
}

// The address to use, or empty when there is none. Only addresses we can see are used, so that
// the bus library never tries to launch a bus of its own (which would print and spawn).
std::string addressOf(Kind kind) {
  const char* variable =
      kind == Kind::Session ? "DBUS_SESSION_BUS_ADDRESS" : "DBUS_SYSTEM_BUS_ADDRESS";
  if (const char* set = std::getenv(variable); set && *set) return set;
  if (kind == Kind::System) {
    const std::string path = "/run/dbus/system_bus_socket";
    return isSocket(path) ? "unix:path=" + path : std::string();
  }
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || !*runtime) return {};
  const std::string path = std::string(runtime) + "/bus";
  return isSocket(path) ? "unix:path=" + path : std::string();
}

}  // namespace

std::optional<QDBusConnection> connect(Kind kind) {
  static std::mutex lock;
  const std::lock_guard<std::mutex> guard(lock);
  // The bus library waits for answers in an event loop, which needs the application.
  if (!QCoreApplication::instance()) return std::nullopt;
  const std::string address = addressOf(kind);
  if (address.empty()) return std::nullopt;
  // One named connection per address: a changed address gets a connection of its own.
  const QString name = QStringLiteral("quorbit-device:") + QString::fromStdString(address);
  QDBusConnection connection = QDBusConnection::connectToBus(QString::fromStdString(address), name);
  if (connection.isConnected()) return connection;
  QDBusConnection::disconnectFromBus(name);  // so that the next call tries again
  return std::nullopt;
}

}  // namespace device::bus
