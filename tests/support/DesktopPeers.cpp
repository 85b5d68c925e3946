// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/DesktopPeers.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDeadlineTimer>
#include <QtDBus/QDBusArgument>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusMetaType>
#include <QtDBus/QDBusObjectPath>
#include <QtDBus/QDBusVariant>
#include <QtWidgets/QApplication>
#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace {

const QString kProperties = QStringLiteral("org.freedesktop.DBus.Properties");

// A Properties.Get or GetAll answer from a property table of one interface.
bool answerProperties(const QDBusMessage& message, const QDBusConnection& connection,
                      const QString& interface, const QVariantMap& table) {
  // False means the message was not handled here, and QtDBus then answers the caller with an
  // error. A Get for a property missing from the table ends the same way.
  if (message.interface() != kProperties) return false;
  const QList<QVariant> args = message.arguments();
  // value() gives an empty variant when an argument is missing, so a call that is too short gets
  // the error reply instead of reading past the list.
  if (args.value(0).toString() != interface) {
    connection.send(message.createErrorReply(QDBusError::InvalidArgs, QStringLiteral("no such")));
    return true;
  }
  if (message.member() == QLatin1String("GetAll")) {
    connection.send(message.createReply(QVariant(table)));
    return true;
  }
  if (message.member() == QLatin1String("Get") && table.contains(args.value(1).toString())) {
    // The reply to Get is declared as a variant, hence the QDBusVariant wrapper; GetAll returns
    // the plain map.
    connection.send(message.createReply(
        QVariant::fromValue(QDBusVariant(table.value(args.value(1).toString())))));
    return true;
  }
  return false;
}

void announce(QDBusConnection& connection, const QString& path, const QString& interface,
              const QVariantMap& changed) {
  QDBusMessage signal =
      QDBusMessage::createSignal(path, kProperties, QStringLiteral("PropertiesChanged"));
  // The empty list is the signal's third argument, the properties that changed without their new
  // value being sent.
  signal << interface << changed << QStringList();
  connection.send(signal);
}

}  // namespace

// The bus address is read here, once, so the private bus must be running before a host is made.
// The name serves only as Qt's key for the connection, which the destructor uses to close it.
PeerHost::PeerHost(const QString& name)
    : name_(name),
      connection_(QDBusConnection::connectToBus(
          QString::fromUtf8(std::getenv("DBUS_SESSION_BUS_ADDRESS")), name)) {
  anchor_.moveToThread(&thread_);
  thread_.start();
}

// A queued call that signals back through a standard lock, rather than a blocking queued one:
// that one hands the call over through Qt's own semaphore, which the thread checker cannot see,
// and so reports the peer's thread reading the caller's stack after the caller went on.
void PeerHost::settle() {
  struct Done {
    std::mutex mutex;
    std::condition_variable signal;
    bool done = false;
  };
  // Shared with the queued call, because the caller may wake and return while the peer's thread is
  // still leaving notify_all and unlocking the mutex. On the caller's stack both would be gone by
  // then.
  auto state = std::make_shared<Done>();
  QMetaObject::invokeMethod(
      &anchor_,
      [state] {
        std::lock_guard lock(state->mutex);
        state->done = true;
        state->signal.notify_all();
      },
      Qt::QueuedConnection);
  std::unique_lock lock(state->mutex);
  // The predicate covers a call that ran before the wait began, and spurious wake-ups. The wait
  // has no limit: called from the host's own thread, or after that thread has quit, it would never
  // return.
  state->signal.wait(lock, [&] { return state->done; });
}

PeerHost::~PeerHost() {
  // A QThread must not be destroyed while it runs, so the event loop is ended and the thread
  // joined before the members go.
  thread_.quit();
  thread_.wait();
  QDBusConnection::disconnectFromBus(name_);
}

// Notification server --------------------------------------------------------------------------

namespace {
const QString kNotifyName = QStringLiteral("org.freedesktop.Notifications");
const QString kNotifyPath = QStringLiteral("/org/freedesktop/Notifications");
}  // namespace

NotificationServer::NotificationServer(PeerHost& host) : host_(host) {
  // QtDBus delivers calls in the thread the object lives in. The object is registered before the
  // name, so a client that sees the name appear also finds the object.
  moveToThread(host.thread());
  host_.connection().registerVirtualObject(kNotifyPath, this);
  host_.connection().registerService(kNotifyName);
}

NotificationServer::~NotificationServer() {
  // Leaving the bus comes first so that no new call arrives; settle() then waits out a running
  // handler before the lock and the recorded calls are destroyed.
  host_.connection().unregisterService(kNotifyName);
  host_.connection().unregisterObject(kNotifyPath);
  host_.settle();
}

std::vector<NotificationServer::Call> NotificationServer::calls() {
  std::lock_guard<std::mutex> guard(lock_);
  return calls_;
}

void NotificationServer::click(uint id) {
  QDBusMessage signal =
      QDBusMessage::createSignal(kNotifyPath, kNotifyName, QStringLiteral("ActionInvoked"));
  // "default" is the action key that stands for a click on the notification itself. The id is sent
  // as given, without a check that it was ever handed out.
  signal << id << QStringLiteral("default");
  host_.connection().send(signal);
}

bool NotificationServer::handleMessage(const QDBusMessage& message,
                                       const QDBusConnection& connection) {
  if (message.member() == QLatin1String("GetCapabilities")) {
    connection.send(
        message.createReply(QStringList{QStringLiteral("actions"), QStringLiteral("body")}));
    return true;
  }
  if (message.member() != QLatin1String("Notify")) return false;
  const QList<QVariant> a = message.arguments();
  // Arguments 1 (the id to replace) and 7 (the time-out) are not recorded, so a call that replaces
  // a notification still adds an entry and gets a new id.
  Call call{a.value(0).toString(), a.value(2).toString(),     a.value(3).toString(),
            a.value(4).toString(), a.value(5).toStringList(), {}};
  // The hints arrive still marshalled.
  a.value(6).value<QDBusArgument>() >> call.hints;
  uint id = 0;
  {
    std::lock_guard<std::mutex> guard(lock_);
    calls_.push_back(call);
    // Taken after the push and under the same lock, so the first call gets id 1 and the call with
    // id n is calls()[n - 1]. 0 is not a valid notification id.
    id = static_cast<uint>(calls_.size());
  }
  connection.send(message.createReply(QVariant(id)));
  return true;
}

// Media player --------------------------------------------------------------------------------

namespace {
const QString kPlayerPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
}  // namespace

MediaPlayerPeer::MediaPlayerPeer(PeerHost& host, const QString& name)
    : host_(host), service_(QStringLiteral("org.mpris.MediaPlayer2.") + name) {
  moveToThread(host.thread());
  host_.connection().registerVirtualObject(kPlayerPath, this);
  host_.connection().registerService(service_);
}

MediaPlayerPeer::~MediaPlayerPeer() {
  host_.connection().unregisterService(service_);
  host_.connection().unregisterObject(kPlayerPath);
  host_.settle();
}

// Copies both values under one lock, so a client never sees the title of one track with the status
// of another.
QVariantMap MediaPlayerPeer::properties() {
  std::lock_guard<std::mutex> guard(lock_);
  return {{QStringLiteral("Metadata"), metadata_}, {QStringLiteral("PlaybackStatus"), status_}};
}

void MediaPlayerPeer::play(const QString& title, const QStringList& artists,
                           const QString& status, const QString& url) {
  {
    std::lock_guard<std::mutex> guard(lock_);
    metadata_ = {{QStringLiteral("xesam:title"), title}};
    if (!artists.isEmpty()) metadata_.insert(QStringLiteral("xesam:artist"), artists);
    if (!url.isEmpty()) metadata_.insert(QStringLiteral("xesam:url"), url);
    status_ = status;
  }
  announce(host_.connection(), kPlayerPath, kPlayerInterface, properties());
}

bool MediaPlayerPeer::handleMessage(const QDBusMessage& message,
                                    const QDBusConnection& connection) {
  return answerProperties(message, connection, kPlayerInterface, properties());
}

// Network manager -----------------------------------------------------------------------------

namespace {
const QString kNetworkName = QStringLiteral("org.freedesktop.NetworkManager");
const QString kNetworkPath = QStringLiteral("/org/freedesktop/NetworkManager");
}  // namespace

NetworkPeer::NetworkPeer(PeerHost& host, uint state) : host_(host), state_(state) {
  moveToThread(host.thread());
  host_.connection().registerVirtualObject(kNetworkPath, this);
  host_.connection().registerService(kNetworkName);
}

NetworkPeer::~NetworkPeer() {
  host_.connection().unregisterService(kNetworkName);
  host_.connection().unregisterObject(kNetworkPath);
  host_.settle();
}

void NetworkPeer::setState(uint state) {
  {
    std::lock_guard<std::mutex> guard(lock_);
    // Stored before the signal goes out, so a client that reads State on receiving it gets the new
    // value.
    state_ = state;
  }
  // The change is told only through NetworkManager's own StateChanged signal, not through
  // PropertiesChanged.
  QDBusMessage signal =
      QDBusMessage::createSignal(kNetworkPath, kNetworkName, QStringLiteral("StateChanged"));
  signal << state;
  host_.connection().send(signal);
}

bool NetworkPeer::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
  uint state = 0;
  {
    std::lock_guard<std::mutex> guard(lock_);
    state = state_;
  }
  // fromValue on a uint keeps the D-Bus type unsigned, which the State property has.
  return answerProperties(message, connection, kNetworkName,
                          {{QStringLiteral("State"), QVariant::fromValue(state)}});
}

// Modem manager -------------------------------------------------------------------------------

namespace {
const QString kModemName = QStringLiteral("org.freedesktop.ModemManager1");
const QString kModemRoot = QStringLiteral("/org/freedesktop/ModemManager1");
const QString kModemPath = QStringLiteral("/org/freedesktop/ModemManager1/Modem/0");
const QString kModem3gpp = QStringLiteral("org.freedesktop.ModemManager1.Modem.Modem3gpp");
using Interfaces = QMap<QString, QVariantMap>;
using Objects = QMap<QDBusObjectPath, Interfaces>;
}  // namespace

ModemPeer::ModemPeer(PeerHost& host, uint registration) : host_(host), registration_(registration) {
  // QtDBus can marshal these nested maps only once they are registered; the inner type goes first
  // because the outer one contains it.
  qDBusRegisterMetaType<Interfaces>();
  qDBusRegisterMetaType<Objects>();
  moveToThread(host.thread());
  host_.connection().registerVirtualObject(kModemRoot, this);
  host_.connection().registerService(kModemName);
}

ModemPeer::~ModemPeer() {
  host_.connection().unregisterService(kModemName);
  host_.connection().unregisterObject(kModemRoot);
  host_.settle();
}

void ModemPeer::setRegistration(uint registration) {
  {
    std::lock_guard<std::mutex> guard(lock_);
    registration_ = registration;
  }
  // Sent from the modem's path although only the root object is registered, as a signal needs no
  // registered object.
  announce(host_.connection(), kModemPath, kModem3gpp,
           {{QStringLiteral("RegistrationState"), QVariant::fromValue(registration)}});
}

bool ModemPeer::handleMessage(const QDBusMessage& message, const QDBusConnection& connection) {
  // The registration state can be read only through this call on the root object; later changes
  // reach a client by the signal from setRegistration().
  if (message.member() != QLatin1String("GetManagedObjects")) return false;
  uint registration = 0;
  {
    std::lock_guard<std::mutex> guard(lock_);
    registration = registration_;
  }
  Objects objects;
  objects[QDBusObjectPath(kModemPath)][kModem3gpp] = {
      {QStringLiteral("RegistrationState"), QVariant::fromValue(registration)}};
  connection.send(message.createReply(QVariant::fromValue(objects)));
  return true;
}

void ensureApplication() {
  // QApplication keeps references to argc and argv for its whole life, so they are static. The
  // application itself is never deleted and lasts until the process ends.
  static int argc = 1;
  static char name[] = "quorbit-test";
  static char* argv[] = {name, nullptr};
  // The window layer adopts an application it finds only when it is a widget one.
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  if (!QCoreApplication::instance()) new QApplication(argc, argv);
}

bool waitFor(const std::function<bool()>& done, int limitMs) {
  QDeadlineTimer deadline(limitMs);
  // done() is tested before the deadline, so a condition that already holds succeeds even with a
  // limit of 0, and one met in the last round still counts. The limit is checked only between
  // rounds and does not interrupt a handler that blocks.
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // processEvents returns at once when nothing is pending, so the pause keeps the loop from
    // spinning.
    QThread::msleep(5);
  }
  return true;
}
