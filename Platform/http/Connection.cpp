// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/http/Connection.h"

#include "Platform/base/Text.h"

namespace http {

std::unique_ptr<Connection> Connection::open(std::shared_ptr<Internet> internet, const Url& server,
                                             std::optional<Credentials> credentials,
                                             std::string pinnedSha256) {
  if (!internet) return nullptr;
  std::unique_ptr<Connection> connection(new Connection());
  connection->internet_ = std::move(internet);
  connection->origin_ = text::toUtf8(server.scheme) + "://" + text::toUtf8(server.host) + ":" +
                        std::to_string(server.port);
  connection->host_ = text::toUtf8(server.host);
  if (connection->host_.size() > 2 && connection->host_.front() == '[') {
    connection->host_ = connection->host_.substr(1, connection->host_.size() - 2);
  }
  connection->https_ = server.scheme == u"https";
  connection->pinnedSha256_ = std::move(pinnedSha256);
  if (credentials) {
    connection->hasCredentials_ = true;
    connection->userName_ = text::toUtf8(credentials->userName);
    connection->password_ = text::toUtf8(credentials->password);
  }
  return connection;
}

}  // namespace http
