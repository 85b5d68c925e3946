// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The server certificates a user trusted by hand, per account: one per host, kept as its SHA-256
// fingerprint ("AB:CD:…", 32 pairs) in a REG_SZ named by the host under
// "<settings key>\Certificates\<user name>". A trusted certificate is that exact certificate: once
// the server shows another, it is refused again and the user is asked anew. There is no way to
// trust every certificate of a host.
#include <string>
#include <string_view>

#include "Platform/base/Result.h"

// The fingerprint trusted for host by userName; empty when none is (or either is empty).
std::u16string TrustedCertificate(std::u16string_view userName, std::u16string_view host);
// Trusts the certificate with fingerprint for host, replacing one trusted before. E_INVALIDARG
// for an empty user name or host, a user name that is no single key name, or a fingerprint not of
// the form above.
HRESULT TrustCertificate(std::u16string_view userName, std::u16string_view host,
                         std::u16string_view fingerprint);
