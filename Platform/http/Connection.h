// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An HTTP connection handle: the one server (scheme, host, port) its requests go to, and the Basic
// credentials given to that server alone. Opening it causes no network traffic; a request sent on
// it connects, or travels over a connection the internet handle still holds open to that server.
// Over https the server's certificate must be one the system trusts for its host, or the one
// certificate the user trusted for it by hand (pinnedSha256, its SHA-256 fingerprint as
// CertificateFailure writes it).
#include <memory>
#include <optional>
#include <string>

#include "Platform/http/Internet.h"
#include "Platform/http/Url.h"

namespace http {

struct Credentials {
  std::u16string userName;
  std::u16string password;
};

class Connection {
 public:
  // Null when internet is null.
  static std::unique_ptr<Connection> open(std::shared_ptr<Internet> internet, const Url& server,
                                          std::optional<Credentials> credentials,
                                          std::string pinnedSha256 = {});
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  const std::shared_ptr<Internet>& internet() const { return internet_; }
  // "scheme://host:port", the key of the server's open connections.
  const std::string& origin() const { return origin_; }
  // The host as the address names it, an IPv6 literal without its brackets.
  const std::string& host() const { return host_; }
  bool https() const { return https_; }
  const std::string& pinnedSha256() const { return pinnedSha256_; }
  bool hasCredentials() const { return hasCredentials_; }
  // UTF-8 forms, sent with the Basic scheme.
  const std::string& userName() const { return userName_; }
  const std::string& password() const { return password_; }

 private:
  Connection() = default;

  std::shared_ptr<Internet> internet_;
  std::string origin_;
  std::string host_;
  bool https_ = false;
  std::string pinnedSha256_;
  bool hasCredentials_ = false;
  std::string userName_;
  std::string password_;
};

}  // namespace http
