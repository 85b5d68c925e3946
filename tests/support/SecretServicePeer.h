// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A desktop secret storage (the Secret Service) for tests, on the private bus: one default
// collection of items with attributes and values in memory, "plain" sessions only, and no prompts.
#include <QtCore/QByteArray>
#include <QtCore/QMap>
#include <mutex>
#include <vector>

#include "tests/support/DesktopPeers.h"

class SecretServicePeer : public QDBusVirtualObject {
 public:
  struct Item {
    QMap<QString, QString> attributes;
    QByteArray value;
  };
  explicit SecretServicePeer(PeerHost& host);
  ~SecretServicePeer() override;

  std::vector<Item> items();

  QString introspect(const QString&) const override { return {}; }
  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override;

 private:
  PeerHost& host_;
  std::mutex lock_;
  std::vector<Item> items_;
};
