// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A profile's location that is a position rather than a place: "52.520008,13.404954", often after
// the name of the client that set it ("iPhone: 52.520008,13.404954"). Shown as a position
// ("52.520008° N, 13.404954° E"), not as the raw pair of numbers.
#include <optional>
#include <string>
#include <string_view>

// The position's shown form; none when location does not end in a latitude and a longitude within
// their ranges (-90 to 90, -180 to 180), so that a place name is shown as it is.
std::optional<std::u16string> PositionText(std::u16string_view location);
