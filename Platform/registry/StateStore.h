// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The state store: values that describe the device (the phone's status bits, the media player's
// current track) kept as registry values under well-known keys. The device layer keeps them
// current; the system reads them and may watch them (Watch.h). Tests set them directly.
#include <cstdint>
#include <string>
#include <string_view>

#include "Platform/registry/RegistryTypes.h"

namespace registry::state {

// Local machine: the phone.
inline constexpr std::u16string_view kPhoneKey = u"System\\State\\Phone";
inline constexpr std::u16string_view kPhoneStatus = u"Status";
inline constexpr std::uint32_t kPhoneRoaming = 0x200;  // status bit: the phone is roaming
inline constexpr std::uint32_t kPhoneVibrate = 0x40;   // status bit: alerts vibrate

// Local machine: the network connections the device has; 0 means offline. Missing when nothing
// reports on the network, which counts as connected.
inline constexpr std::u16string_view kConnectionsKey = u"System\\State\\Connections";
inline constexpr std::u16string_view kConnectionsCount = u"Count";

// Current user: the media player.
inline constexpr std::u16string_view kMediaPlayerKey = u"System\\State\\MediaPlayer";
inline constexpr std::u16string_view kMediaTitle = u"Title";
inline constexpr std::u16string_view kMediaArtist = u"WM/AlbumArtist";

// Current user: what the next desktop notification says about the news.
inline constexpr std::u16string_view kNotificationKey = u"System\\State\\Notification";
inline constexpr std::u16string_view kNotificationBody = u"Body";
inline constexpr std::size_t kNotificationBodyChars = 512;

// Reads a REG_DWORD state value.
HRESULT getDword(Root root, std::u16string_view key, std::u16string_view name,
                 std::uint32_t& value);
// Reads a string state value into a buffer of bufferChars characters (terminator included).
HRESULT getString(Root root, std::u16string_view key, std::u16string_view name,
                  std::u16string& value, std::size_t bufferChars);

// Writers for the device layer and for tests; the key is created when missing.
HRESULT setDword(Root root, std::u16string_view key, std::u16string_view name, std::uint32_t value);
HRESULT setString(Root root, std::u16string_view key, std::u16string_view name,
                  std::u16string_view value);
// Removes a value; removing one that is not there succeeds.
HRESULT clear(Root root, std::u16string_view key, std::u16string_view name);

// The phone status and the player's track, the way the device layer reports them.
HRESULT setPhoneStatus(std::uint32_t bits);
// An empty artist removes the artist value.
HRESULT setNowPlaying(std::u16string_view title, std::u16string_view artist);

}  // namespace registry::state
