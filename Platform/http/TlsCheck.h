// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Internal to this library. The check of a server's certificate during the TLS handshake, in place
// of the TLS library's own: the chain must lead to a trusted authority and name the host, unless
// the certificate is exactly the one the user chose to trust for this host (its SHA-256
// fingerprint pinned). A certificate that fails is described, so that the user can be told which
// certificate was refused instead of only that the connection failed.
#include <optional>
#include <string>

#include <curl/curl.h>

#include "Platform/http/CertificateFailure.h"

namespace http {

struct TlsCheck {
  std::string host;           // as the address names it; an IPv6 literal without brackets
  std::string pinnedSha256;   // upper-case hex pairs joined by ":"; empty: none trusted by hand
  std::optional<CertificateFailure> failure;  // set when the handshake refused the certificate

  // Installs the check on the easy handle for its next connection. The check must outlive the
  // transfer. With a pinned certificate the TLS layer's own host-name check is left to this one.
  bool install(CURL* easy);
};

}  // namespace http
