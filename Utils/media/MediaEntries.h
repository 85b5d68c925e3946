// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The media and device entries of the library, with the signatures of their ordinals' entry types
// in Shared/UtilsEntries.h. Every failure is a result code, except an exception, which the guard
// they are exported behind makes one (api::guarded); a caller inside the library that needs the
// result calls an entry through the same guard. GeocodeLocation, which the location map calls
// directly, still guards itself as well.
#include <cstdint>
#include <type_traits>

#include "Platform/base/Result.h"
#include "Shared/UtilsEntries.h"

// Ordinal 7: cleans the cache folder (a path ending in "/"); see media::purgeCacheFolder.
HRESULT PurgeCache(const char16_t* folder, std::int32_t deleteEveryFile);
// Ordinal 8: a place looked up as a position text, or a position as an address, into out (size
// characters with the terminator).
HRESULT GeocodeLocation(const char16_t* place, char16_t* out, std::int32_t size);
// Ordinal 11: posts the media player's current track as a status.
HRESULT PostNowPlaying(const char16_t* userName, const char16_t* password);
// Ordinal 12: plays the new-items alert, as sound or vibration by the phone's setting.
HRESULT PlayAlert();

// Each entry has exactly the type its ordinal is called through.
static_assert(std::is_same_v<decltype(&PurgeCache), PurgeCacheFn>);
static_assert(std::is_same_v<decltype(&GeocodeLocation), GeocodeLocationFn>);
static_assert(std::is_same_v<decltype(&PostNowPlaying), PostNowPlayingFn>);
static_assert(std::is_same_v<decltype(&PlayAlert), PlayAlertFn>);
