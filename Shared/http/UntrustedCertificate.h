// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The server certificate that this thread's last request refused, kept per thread as a server's
// refusal is (Shared/http/ServerRefusal.h): every request of the transport clears it, and one whose
// handshake refused the server's certificate leaves it behind, so that the caller can name the
// certificate instead of blaming the connection, and offer to trust it.
#include <optional>
#include <string>

#include "Platform/http/Request.h"

struct UntrustedCertificate {
  std::u16string host;
  std::u16string subject;
  std::u16string issuer;
  std::u16string fingerprint;  // SHA-256, "AB:CD:…"
  std::u16string reason;       // why the handshake refused it, in the TLS library's words
};

namespace untrusted_certificate {

std::optional<UntrustedCertificate> last();
void clear();
// Keeps the certificate request refused, if it refused one.
void note(const http::Request& request);

}  // namespace untrusted_certificate
