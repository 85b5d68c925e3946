// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Opening a link in the user's browser, directly or through the mobile web proxy.
#include <cstdint>
#include <string>
#include <string_view>

#include "Platform/base/Result.h"

namespace api {

// The proxy address for link: the web proxy address followed by "s.aspx?q=" and the link as one
// encoded query value, so that the link's own query stays inside it.
std::u16string ProxyAddress(std::u16string_view link);

// Whether link is one the desktop may open: its scheme is http, https or mailto, in any case.
bool IsOpenableLink(std::u16string_view link);

// Hands link (with throughProxy, its proxy address) to the desktop and returns without waiting for
// the browser. S_OK when the desktop took it; E_INVALIDARG without a link; E_FAIL for a link that
// is not openable (nothing is started then) or when the desktop refused.
HRESULT OpenLink(const char16_t* link, std::int32_t throughProxy);

}  // namespace api
