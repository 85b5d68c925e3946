// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Handing an address to the desktop, which opens it in the user's browser. The address goes to the
// desktop's opener program as one argument; no shell ever reads it, so no character of it can turn
// into a command.
#include <functional>
#include <string_view>

#include "Platform/base/Result.h"

namespace shell {

// Starts the desktop's opener ("xdg-open", found on PATH) for address and returns without
// waiting for it. S_OK once the opener runs; E_INVALIDARG for an empty address or one holding a
// NUL; E_FAIL when the opener cannot be started.
HRESULT openLink(std::u16string_view address);

// Replaces the opener: while set, openLink hands the address to capture and returns its result
// instead of starting a program. An empty function puts the desktop's opener back.
using LinkCapture = std::function<HRESULT(std::u16string_view address)>;
void setLinkCapture(LinkCapture capture);

}  // namespace shell
