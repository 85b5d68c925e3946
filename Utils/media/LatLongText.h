// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Position texts: a latitude and a longitude as decimal texts joined by a comma ("52.52,13.40").
#include <string_view>

namespace media {

// True when text is not empty, holds at least one comma and consists only of decimal digits,
// commas, hyphens and full stops. A loose test on purpose: it tells a position from a place name,
// it does not check the numbers.
bool IsLatLongText(std::u16string_view text);

}  // namespace media
