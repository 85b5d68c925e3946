// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The maps service's geocoding answer in its CSV form: "200,<accuracy>,<lat>,<long>" for a place
// looked up, or "200,<accuracy>,"<address>"" for a position looked up.
#include <string>
#include <string_view>

#include "Platform/base/Result.h"

namespace media {

// S_OK with the position text or the address in result; E_FAIL when the answer does not begin
// with the status 200; E_INVALIDARG for an address answer with nothing after its opening quote.
HRESULT readGeocodeReply(std::u16string_view reply, std::u16string& result);

}  // namespace media
