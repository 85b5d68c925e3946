// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A server certificate that the TLS handshake refused: what the user needs to judge it.
#include <string>

namespace http {

struct CertificateFailure {
  std::string host;     // the host the connection was for
  std::string subject;  // the certificate's subject, one line ("CN = example.org")
  std::string issuer;   // who issued it, one line
  std::string sha256;   // the fingerprint of the whole certificate: 32 upper-case hex pairs and ":"
  std::string reason;   // the TLS library's words for the refusal ("self-signed certificate")
};

}  // namespace http
