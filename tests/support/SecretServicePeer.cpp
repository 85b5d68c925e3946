// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/SecretServicePeer.h"

#include <QtDBus/QDBusArgument>
#include <QtDBus/QDBusMessage>
#include <QtDBus/QDBusMetaType>
#include <QtDBus/QDBusObjectPath>

namespace {

struct PeerSecret {
  QDBusObjectPath session;
  QByteArray parameters;
  QByteArray value;
  QString contentType;
};

// The field order is the wire format, a structure of signature (oayays), and must stay the same in
// both operators.
QDBusArgument& operator<<(QDBusArgument& out, const PeerSecret& s) {
  out.beginStructure();
  out << s.session << s.parameters << s.value << s.contentType;
  out.endStructure();
  return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, PeerSecret& s) {
  in.beginStructure();
  in >> s.session >> s.parameters >> s.value >> s.contentType;
  in.endStructure();
  return in;
}

}  // namespace

// The macro specialises a Qt template, so it has to stand at global scope; that is why the unnamed
// namespace closes before it and opens again after.
Q_DECLARE_METATYPE(PeerSecret)

namespace {

using Attributes = QMap<QString, QString>;
const QString kName = QStringLiteral("org.freedesktop.secrets");
const QString kRoot = QStringLiteral("/org/freedesktop/secrets");
const QString kCollection = QStringLiteral("/org/freedesktop/secrets/collection/login");
const QString kItemPrefix = kCollection + QStringLiteral("/");
const QString kSession = QStringLiteral("/org/freedesktop/secrets/session/1");

// Qt hands over maps and structures still marshalled in a QDBusArgument, also when they sit inside
// a variant, so they need this step before use.
template <typename T>
T cast(const QVariant& v) {
  return qdbus_cast<T>(v.value<QDBusArgument>());
}

}  // namespace

// The types are registered before any message can need them, and the name is claimed last, so a
// client that sees the service also finds its object.
SecretServicePeer::SecretServicePeer(PeerHost& host) : host_(host) {
  qDBusRegisterMetaType<PeerSecret>();
  qDBusRegisterMetaType<Attributes>();
  host_.connection().registerVirtualObject(kRoot, this, QDBusConnection::SubPath);
  moveToThread(host.thread());
  host_.connection().registerService(kName);
}

// Teardown runs the other way: the name goes before the object tree.
SecretServicePeer::~SecretServicePeer() {
  host_.connection().unregisterService(kName);
  host_.connection().unregisterObject(kRoot, QDBusConnection::UnregisterTree);
  host_.settle();
}

std::vector<SecretServicePeer::Item> SecretServicePeer::items() {
  std::lock_guard<std::mutex> guard(lock_);
  return items_;
}

// Returning true means a reply was sent; false leaves it to Qt to answer with an error.
bool SecretServicePeer::handleMessage(const QDBusMessage& message,
                                      const QDBusConnection& connection) {
  const QString member = message.member();
  const QList<QVariant> args = message.arguments();
  std::lock_guard<std::mutex> guard(lock_);
  if (member == QLatin1String("OpenSession")) {
    if (args.value(0).toString() != QLatin1String("plain")) {
      connection.send(message.createErrorReply(
          QStringLiteral("org.freedesktop.DBus.Error.NotSupported"), QStringLiteral("plain only")));
      return true;
    }
    // A plain session has nothing to negotiate, so the output is an empty string beside the
    // session's path.
    connection.send(message.createReply({QVariant::fromValue(QDBusVariant(QString())),
                                         QVariant::fromValue(QDBusObjectPath(kSession))}));
    return true;
  }
  if (member == QLatin1String("SearchItems")) {
    const Attributes wanted = cast<Attributes>(args.value(0));
    QList<QDBusObjectPath> found;
    for (std::size_t i = 0; i < items_.size(); ++i) {
      bool all = true;
      // An item may have more attributes than were asked for; an empty request matches every item.
      for (auto it = wanted.begin(); it != wanted.end(); ++it) {
        all = all && items_[i].attributes.value(it.key()) == it.value();
      }
      if (all) found.push_back(QDBusObjectPath(kItemPrefix + QString::number(i)));
    }
    // The second list is for locked items, and here it stays empty.
    connection.send(message.createReply(
        {QVariant::fromValue(found), QVariant::fromValue(QList<QDBusObjectPath>())}));
    return true;
  }
  if (member == QLatin1String("ReadAlias")) {
    connection.send(message.createReply(QVariant::fromValue(QDBusObjectPath(kCollection))));
    return true;
  }
  if (member == QLatin1String("CreateItem") && message.path() == kCollection) {
    const QVariantMap properties = cast<QVariantMap>(args.value(0));
    Item item{cast<Attributes>(
                  properties.value(QStringLiteral("org.freedesktop.Secret.Item.Attributes"))),
              cast<PeerSecret>(args.value(1)).value};
    items_.push_back(item);
    // The first item gets ".../login/0"; items are not removed, so a path keeps its meaning.
    const QString path = kItemPrefix + QString::number(items_.size() - 1);
    // The path "/" in the prompt's place says that no prompt is needed.
    connection.send(message.createReply(
        {QVariant::fromValue(QDBusObjectPath(path)), QVariant::fromValue(QDBusObjectPath("/"))}));
    return true;
  }
  if (member == QLatin1String("GetSecret") && message.path().startsWith(kItemPrefix)) {
    const std::size_t index = message.path().mid(kItemPrefix.size()).toUInt();
    if (index >= items_.size()) return false;
    PeerSecret secret{QDBusObjectPath(kSession),
                      {},
                      items_[index].value,
                      QStringLiteral("application/octet-stream")};
    connection.send(message.createReply(QVariant::fromValue(secret)));
    return true;
  }
  if (member == QLatin1String("Close")) {
    connection.send(message.createReply());
    return true;
  }
  return false;
}
