// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How many characters the signed-in account's server takes in a status or a direct message. The
// program learns it at sign-in from the server's configuration and keeps it as a REG_DWORD named
// by the user name under "<settings key>\TextLimits"; the library's writing dialogs read it when
// they open. Without a stored value the classic 140 applies; 0 means the server sets no limit.
#include <cstdint>
#include <string_view>

#include "Platform/base/Result.h"

inline constexpr std::int32_t kDefaultTextLimit = 140;
inline constexpr std::int32_t kNoTextLimit = 0;

// The limit stored for userName, or kDefaultTextLimit when none is (or the user name is empty).
std::int32_t ReadTextLimit(std::u16string_view userName);
// Stores the limit the server gave (0 or more); E_INVALIDARG for a negative one or no user name.
HRESULT StoreTextLimit(std::u16string_view userName, std::int32_t limit);
// Forgets the stored limit, so that the default applies again; S_OK also when none was stored.
HRESULT ForgetTextLimit(std::u16string_view userName);
