// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/views/CertificateQuestion.h"

#include <optional>

#include "Platform/base/Text.h"
#include "Platform/res/Resources.h"
#include "Platform/ui/MessageBox.h"
#include "Platform/ui/Messages.h"
#include "Shared/http/CertificateTrust.h"
#include "Shared/http/UntrustedCertificate.h"

namespace {

// Names the certificate and asks: "… Trust this certificate for HOST?"
constexpr int kTrustQuestion = 1241;

}  // namespace

CertificateAnswer AskToTrustCertificate(WindowHandle owner, std::u16string_view caption,
                                        std::u16string_view userName) {
  const std::optional<UntrustedCertificate> refused = untrusted_certificate::last();
  if (!refused) return CertificateAnswer::NoCertificate;
  const std::u16string question =
      text::formatted(res::string(kTrustQuestion),
                      {refused->host, refused->reason, refused->issuer, refused->fingerprint,
                       refused->host});
  const int answer =
      ui::messageBox(owner, question, caption, ui::MB_YESNO | ui::MB_ICONWARNING);
  if (answer != IDYES) return CertificateAnswer::Declined;
  const bool stored =
      SUCCEEDED(TrustCertificate(userName, refused->host, refused->fingerprint));
  return stored ? CertificateAnswer::Trusted : CertificateAnswer::Declined;
}
