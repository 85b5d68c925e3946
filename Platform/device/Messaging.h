// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The device's messaging: the accounts a message can be written from (the SMS transport and the
// e-mail accounts) and the compose form, opened pre-filled for the user to add recipients and send.
// On the desktop the compose form is the user's mail or messaging program, reached through a
// "mailto:" or "sms:" address handed to the desktop's opener; nothing is ever sent from here.
//
// The accounts are the string values "1", "2", ... (in that order, up to the first missing one) of
// the key kMessagingAccountsKey of the current user. Without that key the device has the SMS
// transport and one e-mail account.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/base/Result.h"

namespace device {

inline constexpr std::u16string_view kMessagingAccountsKey =
    u"Software\\Velmoor\\Quorbit\\MessagingAccounts";
// The SMS transport's display name.
inline constexpr std::u16string_view kSmsTransport = u"SMS";

// The account field of ComposeFields names an e-mail account, or a transport (SMS).
inline constexpr std::uint32_t kComposeAccount = 1;
inline constexpr std::uint32_t kComposeTransport = 2;

struct ComposeFields {
  std::uint32_t flags = 0;
  std::optional<std::u16string> subject;  // none for SMS
  std::u16string body;
  std::u16string account;
};

// The accounts' display names in store order. S_OK also for a key without values (no account);
// E_FAIL when the store cannot be read.
HRESULT messagingAccounts(std::vector<std::u16string>& names);

// The address for the compose form: "sms:?body=B" for a transport, "mailto:?subject=S&body=B" for
// an account (subject left out when there is none). Every character except letters, digits and
// "-._~" is percent-encoded from its UTF-8 bytes, so no text can add a recipient or a header.
std::u16string composeAddress(const ComposeFields& fields);

// Opens the compose form through the desktop's opener; S_OK once it runs. E_INVALIDARG for flags
// that name neither kind; E_FAIL when no opener can be started.
HRESULT composeMessage(const ComposeFields& fields);

}  // namespace device
