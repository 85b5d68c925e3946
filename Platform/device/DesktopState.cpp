// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/device/DesktopState.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QMap>
#include <QtCore/QMetaObject>
#include <QtCore/QStringList>
#include <QtCore/QThread>
#include <QtCore/QUrl>
#include <QtCore/QVariantMap>
#include <QtDBus/QDBusArgument>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusMetaType>
#include <QtDBus/QDBusObjectPath>
#include <QtDBus/QDBusVariant>
#include <map>
#include <string>

#include "Platform/base/Log.h"
#include "Platform/device/DesktopBus.h"
#include "Platform/registry/StateStore.h"

using ModemInterfaces = QMap<QString, QVariantMap>;
using ManagedObjects = QMap<QDBusObjectPath, ModemInterfaces>;
// The macro has to stand outside any namespace, which is why these two aliases are not inside
// device. The registration in start() builds on it.
Q_DECLARE_METATYPE(ModemInterfaces)
Q_DECLARE_METATYPE(ManagedObjects)

namespace device {

namespace {

namespace state = registry::state;

const QString kBusName = QStringLiteral("org.freedesktop.DBus");
const QString kBusPath = QStringLiteral("/org/freedesktop/DBus");
const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kPlayerPrefix = QStringLiteral("org.mpris.MediaPlayer2.");
const QString kPlayerPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString kNetwork = QStringLiteral("org.freedesktop.NetworkManager");
const QString kNetworkPath = QStringLiteral("/org/freedesktop/NetworkManager");
const QString kModems = QStringLiteral("org.freedesktop.ModemManager1");
const QString kModemsPath = QStringLiteral("/org/freedesktop/ModemManager1");
const QString kModem3gpp = QStringLiteral("org.freedesktop.ModemManager1.Modem.Modem3gpp");

// NetworkManager's states: asleep, disconnected, disconnecting and connecting reach nothing;
// 50 and up have at least a local connection. 0 is "unknown".
constexpr uint kNetworkConnectedLocal = 50;
// ModemManager's 3GPP registration states that mean a foreign network.
constexpr uint kRegisteredRoaming[] = {5, 7, 10};

// A value that arrived still marshalled (a nested map or list) as a plain one.
QVariantMap toMap(const QVariant& v) {
  if (v.canConvert<QDBusArgument>()) return qdbus_cast<QVariantMap>(v.value<QDBusArgument>());
  return v.toMap();
}
QStringList toStringList(const QVariant& v) {
  if (v.canConvert<QDBusArgument>()) return qdbus_cast<QStringList>(v.value<QDBusArgument>());
  // A lone string becomes a list of one, so an artist sent as plain text is handled like a list of
  // artists.
  if (v.metaType() == QMetaType::fromType<QString>()) return {v.toString()};
  return v.toStringList();
}

// A player that has not read a file's tags yet announces the file's name (the last segment of
// xesam:url, with or without its extension) as the title. That names no track worth a status, so
// it counts as no title; the tagged title that follows does.
bool isFileNameOf(const QString& title, const QString& url) {
  if (title.isEmpty() || url.isEmpty()) return false;
  const QString file = QUrl(url).fileName(QUrl::FullyDecoded);
  if (file.isEmpty()) return false;
  const QString shown = title.trimmed();
  const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
  return shown == file || (dot > 0 && shown == file.left(dot));
}

struct Player {
  QString title;
  QString artist;
  bool playing = false;
};

}  // namespace

// The listener itself; it lives on the application's thread, where the bus delivers its signals.
class DesktopState : public QObject {
  Q_OBJECT
 public:
  void start() {
    // The nested map types are registered before any call is sent, so that Qt D-Bus knows them
    // when the modem reply arrives.
    qDBusRegisterMetaType<ModemInterfaces>();
    qDBusRegisterMetaType<ManagedObjects>();
    if (std::optional<QDBusConnection> session = bus::connect(bus::Kind::Session)) {
      session_ = *session;
      watchPlayers();
    }
    if (std::optional<QDBusConnection> system = bus::connect(bus::Kind::System)) {
      system_ = *system;
      watchNetwork();
    }
  }

  // What the services said holds only while we listen, so the next start does not find an old
  // "offline" or "roaming" left behind.
  void stop() {
    // Cleared only if a known network state was handled during this run; otherwise the stored
    // count did not come from here and is left alone.
    if (saidConnections_) {
      state::clear(registry::Root::LocalMachine, state::kConnectionsKey, state::kConnectionsCount);
    }
    if (saidRoaming_) setRoaming(false);
    if (session_) session_->disconnect(QString(), QString(), QString(), QString(), this, nullptr);
    if (system_) system_->disconnect(QString(), QString(), QString(), QString(), this, nullptr);
  }

 public slots:
  // Players --------------------------------------------------------------------------------------
  void onSessionNameOwner(const QString& name, const QString& oldOwner, const QString& newOwner) {
    if (!name.startsWith(kPlayerPrefix)) return;
    // An empty old owner means the name has just appeared, an empty new one that it is gone; with
    // both set, the name passed from one connection to another. Owners are unique bus names, the
    // same keys players_ uses.
    if (!oldOwner.isEmpty()) forgetPlayer(oldOwner);
    if (!newOwner.isEmpty()) askPlayer(newOwner);
  }
  void onPlayerNames(const QDBusMessage& reply) {
    for (const QString& name : reply.arguments().value(0).toStringList()) {
      // These are well-known names, but the reply's service() is the sender's unique name, so
      // onPlayerAll still files the player under the key that later signals carry.
      if (name.startsWith(kPlayerPrefix)) askPlayer(name);
    }
  }
  void onPlayerAll(const QDBusMessage& reply) {
    updatePlayer(reply.service(), toMap(reply.arguments().value(0)));
  }
  void onPlayerChanged(const QDBusMessage& signal) {
    // Only players we found by their name may speak for the media player.
    if (!players_.count(signal.service())) return;
    // The signal's arguments are the interface name, the changed properties with their values, and
    // the names of properties that changed without a value being sent.
    if (signal.arguments().value(0).toString() != kPlayerInterface) return;
    updatePlayer(signal.service(), toMap(signal.arguments().value(1)));
    // Invalidated properties come without values, so the whole set is fetched again.
    if (!toStringList(signal.arguments().value(2)).isEmpty()) askPlayer(signal.service());
  }

  // Network and modems ---------------------------------------------------------------------------
  void onSystemNameOwner(const QString& name, const QString&, const QString& newOwner) {
    if (name == kNetwork) {
      if (newOwner.isEmpty()) {
        state::clear(registry::Root::LocalMachine, state::kConnectionsKey,
                     state::kConnectionsCount);
      } else {
        askNetwork();
      }
    } else if (name == kModems) {
      if (newOwner.isEmpty()) {
        setRoaming(false);
      } else {
        askModems();
      }
    }
  }
  void onNetworkState(uint networkState) { setNetworkState(networkState); }
  void onNetworkReply(const QDBusMessage& reply) {
    const QVariant v = reply.arguments().value(0);
    // Properties.Get wraps its result in a D-Bus variant, which has to be opened first; the
    // StateChanged signal carries the bare number and needs no such step.
    setNetworkState(v.value<QDBusVariant>().variant().toUInt());
  }
  // The signal's content is ignored: roaming depends on all modems together, so each change
  // fetches the full list again.
  void onModemsChanged(const QDBusMessage&) { askModems(); }
  void onModemsReply(const QDBusMessage& reply) {
    // The reply maps object path to interface name to properties.
    const ManagedObjects objects =
        qdbus_cast<ManagedObjects>(reply.arguments().value(0).value<QDBusArgument>());
    bool roaming = false;
    for (const ModemInterfaces& interfaces : objects) {
      const auto modem = interfaces.find(kModem3gpp);
      if (modem == interfaces.end()) continue;
      const uint registration = modem->value(QStringLiteral("RegistrationState")).toUInt();
      // One roaming modem is enough. A missing RegistrationState reads as 0, which is not in the
      // list, and with no modems at all the result is false.
      for (uint r : kRegisteredRoaming) roaming = roaming || registration == r;
    }
    setRoaming(roaming);
  }
  void onNoAnswer(const QDBusError&) {}  // a service that does not answer leaves its values

 private:
  void watchPlayers() {
    session_->connect(kBusName, kBusPath, kBusName, QStringLiteral("NameOwnerChanged"), this,
                      SLOT(onSessionNameOwner(QString, QString, QString)));
    // The empty service name accepts this signal from any sender, since players are not known in
    // advance; onPlayerChanged filters out the strangers.
    session_->connect(QString(), kPlayerPath, kProperties, QStringLiteral("PropertiesChanged"),
                      this, SLOT(onPlayerChanged(QDBusMessage)));
    session_->callWithCallback(
        QDBusMessage::createMethodCall(kBusName, kBusPath, kBusName, QStringLiteral("ListNames")),
        this, SLOT(onPlayerNames(QDBusMessage)), SLOT(onNoAnswer(QDBusError)), bus::kCallTimeoutMs);
  }

  void askPlayer(const QString& service) {
    QDBusMessage call =
        QDBusMessage::createMethodCall(service, kPlayerPath, kProperties, QStringLiteral("GetAll"));
    call << kPlayerInterface;
    session_->callWithCallback(call, this, SLOT(onPlayerAll(QDBusMessage)),
                               SLOT(onNoAnswer(QDBusError)), bus::kCallTimeoutMs);
  }

  void forgetPlayer(const QString& owner) {
    players_.erase(owner);
    // Losing a player that was not the active one changes nothing in the store. Otherwise the
    // first player still playing, in bus name order, takes over; if none plays, the last track
    // stays stored.
    if (owner != active_) return;
    active_.clear();
    for (const auto& [other, player] : players_) {
      if (player.playing) {
        active_ = other;
        report(player);
        break;
      }
    }
  }

  void updatePlayer(const QString& owner, const QVariantMap& changed) {
    Player& player = players_[owner];
    if (changed.contains(QStringLiteral("PlaybackStatus"))) {
      player.playing =
          changed.value(QStringLiteral("PlaybackStatus")).toString() == QLatin1String("Playing");
    }
    if (changed.contains(QStringLiteral("Metadata"))) {
      const QVariantMap metadata = toMap(changed.value(QStringLiteral("Metadata")));
      player.title = metadata.value(QStringLiteral("xesam:title")).toString();
      if (isFileNameOf(player.title, metadata.value(QStringLiteral("xesam:url")).toString())) {
        player.title.clear();
      }
      logging::detail("bus", "media player track changed");
      player.artist =
          toStringList(metadata.value(QStringLiteral("xesam:artist"))).join(QStringLiteral(", "));
    }
    // The player that plays is the one whose track counts; a paused one keeps its last word.
    if (player.playing) {
      active_ = owner;
      report(player);
    }
  }

  static void report(const Player& player) {
    // Without a title the store keeps the track it already has.
    if (player.title.isEmpty()) return;
    state::setNowPlaying(player.title.toStdU16String(), player.artist.toStdU16String());
  }

  void watchNetwork() {
    system_->connect(kBusName, kBusPath, kBusName, QStringLiteral("NameOwnerChanged"), this,
                     SLOT(onSystemNameOwner(QString, QString, QString)));
    system_->connect(kNetwork, kNetworkPath, kNetwork, QStringLiteral("StateChanged"), this,
                     SLOT(onNetworkState(uint)));
    // The empty path matches every object of the service, because each modem has a path of its
    // own.
    system_->connect(kModems, QString(), kProperties, QStringLiteral("PropertiesChanged"), this,
                     SLOT(onModemsChanged(QDBusMessage)));
    system_->connect(kModems, kModemsPath, QStringLiteral("org.freedesktop.DBus.ObjectManager"),
                     QStringLiteral("InterfacesAdded"), this, SLOT(onModemsChanged(QDBusMessage)));
    system_->connect(kModems, kModemsPath, QStringLiteral("org.freedesktop.DBus.ObjectManager"),
                     QStringLiteral("InterfacesRemoved"), this,
                     SLOT(onModemsChanged(QDBusMessage)));
    askNetwork();
    askModems();
  }

  void askNetwork() {
    QDBusMessage call =
        QDBusMessage::createMethodCall(kNetwork, kNetworkPath, kProperties, QStringLiteral("Get"));
    call << kNetwork << QStringLiteral("State");
    system_->callWithCallback(call, this, SLOT(onNetworkReply(QDBusMessage)),
                              SLOT(onNoAnswer(QDBusError)), bus::kCallTimeoutMs);
  }

  void askModems() {
    system_->callWithCallback(
        QDBusMessage::createMethodCall(kModems, kModemsPath,
                                       QStringLiteral("org.freedesktop.DBus.ObjectManager"),
                                       QStringLiteral("GetManagedObjects")),
        this, SLOT(onModemsReply(QDBusMessage)), SLOT(onNoAnswer(QDBusError)), bus::kCallTimeoutMs);
  }

  void setNetworkState(uint networkState) {
    logging::detail("bus", "network state " + std::to_string(networkState));
    if (networkState == 0) {  // NetworkManager does not know either
      state::clear(registry::Root::LocalMachine, state::kConnectionsKey, state::kConnectionsCount);
      return;
    }
    const std::uint32_t count = networkState >= kNetworkConnectedLocal ? 1 : 0;
    saidConnections_ = true;
    std::uint32_t now = 0;
    if (SUCCEEDED(state::getDword(registry::Root::LocalMachine, state::kConnectionsKey,
                                  state::kConnectionsCount, now)) &&
        now == count) {
      return;
    }
    state::setDword(registry::Root::LocalMachine, state::kConnectionsKey, state::kConnectionsCount,
                    count);
  }

  // Only the roaming bit is ours; the other status bits stay as they are.
  void setRoaming(bool roaming) {
    logging::detail("bus", roaming ? "modem roaming" : "modem not roaming");
    saidRoaming_ = roaming;
    std::uint32_t bits = 0;
    const bool known = SUCCEEDED(
        state::getDword(registry::Root::LocalMachine, state::kPhoneKey, state::kPhoneStatus, bits));
    const std::uint32_t next =
        roaming ? (bits | state::kPhoneRoaming) : (bits & ~state::kPhoneRoaming);
    if (known ? next != bits : roaming) state::setPhoneStatus(next);
  }

  std::optional<QDBusConnection> session_;
  std::optional<QDBusConnection> system_;
  std::map<QString, Player> players_;  // by the player's unique bus name
  // Key of the player last seen playing; it stays through a pause and is empty before the first
  // one plays or after that player leaves with no successor.
  QString active_;
  bool saidConnections_ = false;
  bool saidRoaming_ = false;
};

namespace {
DesktopState* running = nullptr;  // the application's thread only
}

HRESULT startDesktopState() {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return E_FAIL;
  // A QObject belongs to the thread that creates it and its slots run there, so creating the
  // listener elsewhere would break the single-thread rule for its members.
  if (QThread::currentThread() != app->thread()) return E_FAIL;
  if (running) return S_OK;
  running = new DesktopState;
  running->start();
  return S_OK;
}

void stopDesktopState() {
  if (!running) return;
  // Must come before the delete, since it still needs the connections and the flags. Resetting the
  // pointer afterwards lets startDesktopState begin anew.
  running->stop();
  delete running;
  running = nullptr;
}

}  // namespace device

#include "DesktopState.moc"
