// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/device/Notification.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QSet>
#include <QtCore/QStringList>
#include <QtCore/QVariantMap>
#include <QtDBus/QDBusMessage>
#include <QtGui/QGuiApplication>
#include <QtGui/QWindow>
#include <atomic>
#include <mutex>
#include <vector>

#include "Platform/base/Log.h"
#include "Platform/base/Text.h"
#include "Platform/device/DesktopBus.h"
#include "Platform/registry/StateStore.h"

namespace device {

namespace {

const QString kServer = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kProgram = QStringLiteral("Quorbit");
// The icon and desktop entry installed with the program carry its application id.
const QString kProgramId = QStringLiteral("com.velmoor.Quorbit");
const QString kSound = QStringLiteral("message-new-instant");

struct EventStyle {
  std::u16string_view name;
  // A desktop has no motor: the vibration event is a quiet notification that still shows.
  bool silent;
};

constexpr EventStyle kEventStyles[] = {
    {u"QuorbitNotify", false},
    {u"QuorbitNotify_Vibrate", true},
};

std::atomic<NotificationPlayer> testPlayer{nullptr};

std::mutex clickLock;
std::function<void()> clickHandler;  // under clickLock

// Brings the program's own top-level windows to the front.
void raiseWindows() {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
  for (QWindow* window : QGuiApplication::topLevelWindows()) {
    if (!window->isVisible() || window->transientParent()) continue;
    if (window->windowStates() & Qt::WindowMinimized) window->showNormal();
    window->raise();
    window->requestActivate();
  }
}

}  // namespace

// Receives the server's click signals on the user-interface thread and answers those that belong
// to notifications this process showed.
class NotificationClicks : public QObject {
  Q_OBJECT
 public:
  void remember(uint id) {
    const std::lock_guard<std::mutex> guard(idsLock_);
    ids_.insert(id);
  }

 public slots:
  void onActionInvoked(uint id, const QString& action) {
    if (action != QLatin1String("default") || !take(id)) return;
    std::function<void()> handler;
    {
      const std::lock_guard<std::mutex> guard(clickLock);
      handler = clickHandler;
    }
    if (handler) handler();
    raiseWindows();
  }
  // A Wayland compositor hands over the right to take the focus with the click.
  void onActivationToken(uint id, const QString& token) {
    const std::lock_guard<std::mutex> guard(idsLock_);
    if (ids_.contains(id)) qputenv("XDG_ACTIVATION_TOKEN", token.toUtf8());
  }
  void onClosed(uint id, uint /*reason*/) { take(id); }

 private:
  bool take(uint id) {
    const std::lock_guard<std::mutex> guard(idsLock_);
    return ids_.remove(id);
  }

  std::mutex idsLock_;
  QSet<uint> ids_;
};

namespace {

// The click listener of one bus connection, made on the first notification shown through it.
// Without an application there is no thread to receive clicks on, and the notification only shows.
NotificationClicks* clicksFor(QDBusConnection& connection) {
  static std::mutex lock;
  static QString connectedTo;
  static NotificationClicks* clicks = nullptr;
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return nullptr;
  const std::lock_guard<std::mutex> guard(lock);
  if (!clicks) {
    clicks = new NotificationClicks;  // lives as long as the process
    clicks->moveToThread(app->thread());
  }
  if (connectedTo != connection.name()) {
    connectedTo = connection.name();
    connection.connect(kServer, kPath, kServer, QStringLiteral("ActionInvoked"), clicks,
                       SLOT(onActionInvoked(uint, QString)));
    connection.connect(kServer, kPath, kServer, QStringLiteral("ActivationToken"), clicks,
                       SLOT(onActivationToken(uint, QString)));
    connection.connect(kServer, kPath, kServer, QStringLiteral("NotificationClosed"), clicks,
                       SLOT(onClosed(uint, uint)));
  }
  return clicks;
}

// The body left by setNextNotificationBody, read once.
QString takeBody() {
  namespace state = registry::state;
  std::u16string body;
  if (FAILED(state::getString(registry::Root::CurrentUser, state::kNotificationKey,
                              state::kNotificationBody, body, state::kNotificationBodyChars))) {
    return {};
  }
  state::clear(registry::Root::CurrentUser, state::kNotificationKey, state::kNotificationBody);
  return QString::fromStdU16String(body);
}

HRESULT notify(const EventStyle& style) {
  std::optional<QDBusConnection> connection = bus::connect(bus::Kind::Session);
  const QString body = takeBody();
  if (!connection) return E_FAIL;
  NotificationClicks* clicks = clicksFor(*connection);

  QVariantMap hints;
  hints.insert(QStringLiteral("desktop-entry"), kProgramId);
  hints.insert(QStringLiteral("category"), QStringLiteral("im.received"));
  if (style.silent) {
    hints.insert(QStringLiteral("suppress-sound"), true);
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue<uchar>(0));
  } else {
    hints.insert(QStringLiteral("sound-name"), kSound);
  }
  QDBusMessage call =
      QDBusMessage::createMethodCall(kServer, kPath, kServer, QStringLiteral("Notify"));
  call << kProgram << uint(0) << kProgramId << kProgram << body
       << QStringList{QStringLiteral("default"), QStringLiteral("Open")} << hints << int(-1);
  const QDBusMessage reply = connection->call(call, QDBus::Block, bus::kCallTimeoutMs);
  if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
    logging::detail("bus", "no notification shown: " +
                             reply.errorMessage().toStdString());
    return E_FAIL;
  }
  logging::detail("bus", "notification shown");
  if (clicks) clicks->remember(reply.arguments().first().toUInt());
  return S_OK;
}

}  // namespace

HRESULT playNotification(std::u16string_view eventName) {
  if (NotificationPlayer player = testPlayer.load()) return player(eventName);
  for (const EventStyle& style : kEventStyles) {
    if (style.name == eventName) return notify(style);
  }
  return E_INVALIDARG;
}

HRESULT setNextNotificationBody(std::u16string_view body) {
  namespace state = registry::state;
  if (body.empty()) {
    return state::clear(registry::Root::CurrentUser, state::kNotificationKey,
                        state::kNotificationBody);
  }
  return state::setString(registry::Root::CurrentUser, state::kNotificationKey,
                          state::kNotificationBody,
                          body.substr(0, state::kNotificationBodyChars - 1));
}

void setNotificationClicked(std::function<void()> onClick) {
  const std::lock_guard<std::mutex> guard(clickLock);
  clickHandler = std::move(onClick);
}

void setNotificationPlayer(NotificationPlayer player) { testPlayer.store(player); }

}  // namespace device

#include "Notification.moc"
