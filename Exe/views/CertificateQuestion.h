// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// After a request failed because the server's certificate is not trusted: the box that names the
// certificate (host, issuer, SHA-256 fingerprint, why it was refused) and asks whether to trust
// exactly this certificate for that host, for the signed-in account. Run on the thread that made
// the request, which is where the refused certificate is noted.
#include <string_view>

#include "Platform/base/WindowHandle.h"

enum class CertificateAnswer {
  NoCertificate,  // the last request of this thread refused no certificate
  Declined,       // the user was asked and said no, or it could not be stored
  Trusted,        // stored: the next request to the host accepts it
};

CertificateAnswer AskToTrustCertificate(WindowHandle owner, std::u16string_view caption,
                                        std::u16string_view userName);
