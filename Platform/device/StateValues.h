// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Read access to the state store values the media and alert services use: the media player's
// current track and the phone's status bits (kept under the registry's state keys).
#include <cstdint>
#include <string>

#include "Platform/base/Result.h"

namespace device {

// The media player's current title and album artist, each read into bufferChars characters with
// the terminator (the registry's string read rules); the registry's code when missing or too long.
HRESULT readMediaTitle(std::u16string& title, std::size_t bufferChars = 260);
HRESULT readMediaArtist(std::u16string& artist, std::size_t bufferChars = 260);

// The phone's status bit set; the registry's code when it is missing.
HRESULT readPhoneStatus(std::uint32_t& status);
// Bit of the phone status that says alerts vibrate.
bool vibrateSelected(std::uint32_t status);

}  // namespace device
