// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small desktop services for tests, served on the test's private bus (PrivateBus.h) from a thread
// of their own, so that a caller blocked in a call on the test's thread still gets its answer.
#include <QtCore/QStringList>
#include <QtCore/QThread>
#include <QtCore/QVariantMap>
#include <QtDBus/QDBusConnection>
#include <QtDBus/QDBusVirtualObject>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

// The thread and bus connection the peers are served from; each host is one client of the bus
// (one unique name), so two players need two hosts.
class PeerHost {
 public:
  explicit PeerHost(const QString& name = QStringLiteral("test-peers"));
  ~PeerHost();
  QDBusConnection& connection() { return connection_; }
  QThread* thread() { return &thread_; }
  // Returns once the thread has finished the calls it was answering. A peer that goes calls it
  // after leaving the bus: the test's thread, which got its answer, may destroy the peer while
  // the handler that sent that answer is still running on this thread.
  void settle();

 private:
  QString name_;
  QThread thread_;
  QDBusConnection connection_;
  QObject anchor_;  // lives on the thread, for settle()
};

// A notification server that records each Notify call and can click a notification.
class NotificationServer : public QDBusVirtualObject {
 public:
  struct Call {
    QString appName, icon, summary, body;
    QStringList actions;
    QVariantMap hints;
  };
  explicit NotificationServer(PeerHost& host);
  ~NotificationServer() override;

  std::vector<Call> calls();
  // Sends the click on a notification this server showed, as the desktop does.
  void click(uint id);

  QString introspect(const QString&) const override { return {}; }
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

 private:
  PeerHost& host_;
  std::mutex lock_;
  std::vector<Call> calls_;
};

// An MPRIS media player ("org.mpris.MediaPlayer2.<name>") whose track a test sets; each change is
// announced with PropertiesChanged as a player does.
class MediaPlayerPeer : public QDBusVirtualObject {
 public:
  MediaPlayerPeer(PeerHost& host, const QString& name);
  ~MediaPlayerPeer() override;

  // url, when given, is the track's xesam:url.
  void play(const QString& title, const QStringList& artists,
            const QString& status = QStringLiteral("Playing"), const QString& url = QString());

  QString introspect(const QString&) const override { return {}; }
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

 private:
  QVariantMap properties();
  PeerHost& host_;
  QString service_;
  std::mutex lock_;
  QVariantMap metadata_;
  QString status_ = QStringLiteral("Stopped");
};

// NetworkManager with its state (NM_STATE numbers: 20 disconnected, 70 connected).
class NetworkPeer : public QDBusVirtualObject {
 public:
  explicit NetworkPeer(PeerHost& host, uint state);
  ~NetworkPeer() override;
  void setState(uint state);

  QString introspect(const QString&) const override { return {}; }
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

 private:
  PeerHost& host_;
  std::mutex lock_;
  uint state_;
};

// ModemManager with one modem and its 3GPP registration state (1 home, 5 roaming).
class ModemPeer : public QDBusVirtualObject {
 public:
  ModemPeer(PeerHost& host, uint registration);
  ~ModemPeer() override;
  void setRegistration(uint registration);

  QString introspect(const QString&) const override { return {}; }
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

 private:
  PeerHost& host_;
  std::mutex lock_;
  uint registration_;
};

// Makes the application object the bus needs, once per test program: a widget one, so that the
// window layer can share it.
void ensureApplication();

// Waits, running the test thread's events, until done() holds or the limit passes.
bool waitFor(const std::function<bool()>& done, int limitMs = 5000);
