// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The library's writing dialogs: compose a status (ordinal 102), a direct message (103) and confirm
// a retweet (104), with the signatures of their ordinals' entry types in Shared/UtilsEntries.h.
#include <cstdint>
#include <type_traits>

#include "Platform/base/Result.h"
#include "Platform/base/WindowHandle.h"
#include "Shared/UtilsEntries.h"

namespace dialogs {

// S_OK when a status was posted, S_FALSE when it went to the outbox because the server could not
// be reached, E_FAIL when cancelled, E_INVALIDARG without user name or password.
HRESULT ComposeStatus(WindowHandle owner, const char16_t* userName, const char16_t* password,
                      const char16_t* initialText, const char16_t* replyId, std::int32_t* geotag,
                      std::int32_t retweetMode);
// S_OK when the message was sent, S_FALSE when it went to the outbox, E_FAIL when cancelled,
// E_INVALIDARG without any of the texts.
HRESULT ComposeDirectMessage(WindowHandle owner, const char16_t* userName, const char16_t* password,
                             const char16_t* recipient);
// S_OK when the retweet was done, E_FAIL when cancelled, E_INVALIDARG without user name or
// password.
HRESULT ConfirmRetweet(WindowHandle owner, const char16_t* userName, const char16_t* password,
                       const char16_t* text, const char16_t* statusId);

static_assert(std::is_same_v<decltype(&ComposeStatus), ComposeStatusFn>);
static_assert(std::is_same_v<decltype(&ComposeDirectMessage), ComposeDirectMessageFn>);
static_assert(std::is_same_v<decltype(&ConfirmRetweet), ConfirmRetweetFn>);

}  // namespace dialogs
