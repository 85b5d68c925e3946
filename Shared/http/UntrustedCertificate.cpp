// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shared/http/UntrustedCertificate.h"

#include "Platform/base/Text.h"

namespace untrusted_certificate {
namespace {

thread_local std::optional<UntrustedCertificate> lastRefused;

}  // namespace

std::optional<UntrustedCertificate> last() { return lastRefused; }

void clear() { lastRefused.reset(); }

void note(const http::Request& request) {
  const std::optional<http::CertificateFailure> failure = request.certificateFailure();
  if (!failure) return;
  lastRefused = UntrustedCertificate{text::fromUtf8(failure->host), text::fromUtf8(failure->subject),
                                     text::fromUtf8(failure->issuer),
                                     text::fromUtf8(failure->sha256),
                                     text::fromUtf8(failure->reason)};
}

}  // namespace untrusted_certificate
