// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/protect/SecretService.h"

#include <QtCore/QByteArray>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <QtDBus/QDBusArgument>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusMetaType>
#include <QtDBus/QDBusObjectPath>
#include <QtDBus/QDBusVariant>
#include <algorithm>
#include <optional>

#include "Platform/device/DesktopBus.h"

namespace {

// A secret as the service passes it: the session, the algorithm's parameters, the value and its
// type.
struct SecretValue {
  QDBusObjectPath session;
  QByteArray parameters;
  QByteArray value;
  QString contentType;
};

// The order of the fields is the wire format, a structure with the D-Bus signature (oayays); the
// reading operator below has to take them in the same order.
QDBusArgument& operator<<(QDBusArgument& out, const SecretValue& s) {
  out.beginStructure();
  out << s.session << s.parameters << s.value << s.contentType;
  out.endStructure();
  return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, SecretValue& s) {
  in.beginStructure();
  in >> s.session >> s.parameters >> s.value >> s.contentType;
  in.endStructure();
  return in;
}

}  // namespace

Q_DECLARE_METATYPE(SecretValue)

namespace protect::secrets {

namespace {

using Attributes = QMap<QString, QString>;

const QString kService = QStringLiteral("org.freedesktop.secrets");
const QString kServicePath = QStringLiteral("/org/freedesktop/secrets");
const QString kServiceInterface = QStringLiteral("org.freedesktop.Secret.Service");
const QString kNoPath = QStringLiteral("/");

// QtDBus can marshal a custom type only after its operators are registered, so the Session
// constructor calls this before the first message. The static initialiser runs the registration
// once, even when several threads get here together.
void registerTypes() {
  static const bool done = [] {
    qDBusRegisterMetaType<SecretValue>();
    qDBusRegisterMetaType<Attributes>();
    return true;
  }();
  (void)done;
}

// Search and creation both use exactly this set. Changing an entry would leave keys stored earlier
// unfound, and readKey would report them as Missing.
Attributes attributesOf(const std::string& storeId) {
  return {{QStringLiteral("application"), QStringLiteral("com.velmoor.Quorbit")},
          {QStringLiteral("purpose"), QStringLiteral("password-sealing-key")},
          {QStringLiteral("store"), QString::fromStdString(storeId)}};
}

// A missing argument, or one of another type, gives an empty path, so a short reply reads like a
// failed one.
QString pathOf(const QVariant& v) { return v.value<QDBusObjectPath>().path(); }

QList<QDBusObjectPath> pathsOf(const QVariant& v) {
  return qdbus_cast<QList<QDBusObjectPath>>(v.value<QDBusArgument>());
}

void wipe(QByteArray& bytes) { std::fill(bytes.begin(), bytes.end(), '\0'); }

// One conversation with the service over a "plain" session: the secret travels over the user's
// own session bus, which only this user's processes can reach.
class Session {
 public:
  // path_ is set only when connecting and OpenSession both succeed, so an empty path covers both
  // failures. The reply holds the algorithm's output first and the session's path second, hence
  // index 1.
  Session() {
    registerTypes();
    connection_ = device::bus::connect(device::bus::Kind::Session);
    if (!connection_) return;
    const QDBusMessage reply =
        call(kServicePath, kServiceInterface, QStringLiteral("OpenSession"),
             {QStringLiteral("plain"), QVariant::fromValue(QDBusVariant(QString()))});
    if (reply.type() == QDBusMessage::ReplyMessage) path_ = pathOf(reply.arguments().value(1));
  }
  ~Session() {
    if (!path_.isEmpty()) {
      call(path_, QStringLiteral("org.freedesktop.Secret.Session"), QStringLiteral("Close"), {});
    }
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  bool open() const { return !path_.isEmpty(); }
  const QString& path() const { return path_; }

  // Needs a connection, so outside the constructor it may be called only once open() is true. It
  // blocks for at most kCallTimeoutMs; an error or timeout comes back as a message whose type is
  // not ReplyMessage, which callers must check.
  QDBusMessage call(const QString& object, const QString& interface, const QString& method,
                    const QList<QVariant>& arguments) {
    QDBusMessage message = QDBusMessage::createMethodCall(kService, object, interface, method);
    message.setArguments(arguments);
    return connection_->call(message, QDBus::Block, device::bus::kCallTimeoutMs);
  }

 private:
  std::optional<QDBusConnection> connection_;
  QString path_;
};

// The unlocked items for the store; locked ones are unlocked only where that needs no prompt.
std::optional<QList<QDBusObjectPath>> findItems(Session& session, const std::string& storeId) {
  const QDBusMessage found =
      session.call(kServicePath, kServiceInterface, QStringLiteral("SearchItems"),
                   {QVariant::fromValue(attributesOf(storeId))});
  if (found.type() != QDBusMessage::ReplyMessage) return std::nullopt;
  QList<QDBusObjectPath> unlocked = pathsOf(found.arguments().value(0));
  const QList<QDBusObjectPath> locked = pathsOf(found.arguments().value(1));
  // A locked item must not turn into an empty list, because readKey takes that for Missing, as if
  // the store had no key yet. From here on, whatever stops the unlocking gives nullopt, which
  // becomes Unavailable.
  if (!unlocked.isEmpty() || locked.isEmpty()) return unlocked;
  const QDBusMessage opened = session.call(kServicePath, kServiceInterface,
                                           QStringLiteral("Unlock"), {QVariant::fromValue(locked)});
  if (opened.type() != QDBusMessage::ReplyMessage) return std::nullopt;
  if (pathOf(opened.arguments().value(1)) != kNoPath) return std::nullopt;  // it would prompt
  unlocked = pathsOf(opened.arguments().value(0));
  if (unlocked.isEmpty()) return std::nullopt;
  return unlocked;
}

}  // namespace

Lookup readKey(const std::string& storeId, std::span<unsigned char> key) {
  Session session;
  if (!session.open()) return Lookup::Unavailable;
  const std::optional<QList<QDBusObjectPath>> items = findItems(session, storeId);
  if (!items) return Lookup::Unavailable;
  if (items->isEmpty()) return Lookup::Missing;
  const QDBusMessage reply = session.call(
      items->first().path(), QStringLiteral("org.freedesktop.Secret.Item"),
      QStringLiteral("GetSecret"), {QVariant::fromValue(QDBusObjectPath(session.path()))});
  if (reply.type() != QDBusMessage::ReplyMessage) return Lookup::Unavailable;
  SecretValue secret = qdbus_cast<SecretValue>(reply.arguments().value(0).value<QDBusArgument>());
  // The sizes are compared before copying, since the buffer cannot grow: with a 32-byte buffer, a
  // stored value of 31 or 33 bytes gives Unavailable and leaves the buffer untouched. The received
  // value is wiped either way.
  const bool fits = static_cast<std::size_t>(secret.value.size()) == key.size();
  if (fits) std::copy(secret.value.begin(), secret.value.end(), key.begin());
  wipe(secret.value);
  return fits ? Lookup::Found : Lookup::Unavailable;
}

HRESULT storeKey(const std::string& storeId, std::span<const unsigned char> key) {
  Session session;
  if (!session.open()) return E_FAIL;
  const QDBusMessage alias = session.call(kServicePath, kServiceInterface,
                                          QStringLiteral("ReadAlias"), {QStringLiteral("default")});
  if (alias.type() != QDBusMessage::ReplyMessage) return E_FAIL;
  const QString collection = pathOf(alias.arguments().value(0));
  if (collection.isEmpty() || collection == kNoPath) return E_FAIL;

  QVariantMap properties;
  properties.insert(QStringLiteral("org.freedesktop.Secret.Item.Label"),
                    QStringLiteral("Quorbit: the key that seals stored passwords"));
  properties.insert(QStringLiteral("org.freedesktop.Secret.Item.Attributes"),
                    QVariant::fromValue(attributesOf(storeId)));
  SecretValue secret{
      QDBusObjectPath(session.path()),
      {},
      QByteArray(reinterpret_cast<const char*>(key.data()), static_cast<qsizetype>(key.size())),
      QStringLiteral("application/octet-stream")};
  const QDBusMessage created = session.call(
      collection, QStringLiteral("org.freedesktop.Secret.Collection"), QStringLiteral("CreateItem"),
      {properties, QVariant::fromValue(secret), QVariant(false)});
  wipe(secret.value);
  if (created.type() != QDBusMessage::ReplyMessage) return E_FAIL;
  // An item path of "/" means that the service would first have to prompt, so nothing has been
  // stored yet.
  const QString item = pathOf(created.arguments().value(0));
  return item.isEmpty() || item == kNoPath ? E_FAIL : S_OK;
}

}  // namespace protect::secrets
