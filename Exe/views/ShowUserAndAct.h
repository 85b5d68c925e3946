// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// From a user to an action: opens the user's profile over owner and carries out what the user
// chose there (a status mentioning the user, or a direct message to them).
#include "Exe/views/UserViewContext.h"
#include "Platform/base/Result.h"
#include "Platform/base/WindowHandle.h"

// E_INVALIDARG without a screen name (nothing is shown); the profile's failure when it cannot be
// shown (it tells the user); otherwise the result of composing, or S_OK when nothing was chosen.
HRESULT ShowUserAndAct(const UserViewContext& context, WindowHandle owner,
                       const char16_t* screenName);
