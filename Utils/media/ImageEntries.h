// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pictures of the media services shown in the library's image viewer: a user's large profile
// picture (ordinal 9) and the static map of a location (10).
#include <type_traits>

#include "Platform/base/Result.h"
#include "Platform/base/WindowHandle.h"
#include "Shared/UtilsEntries.h"

namespace media {

// The result of the viewer; E_INVALIDARG without a screen name.
HRESULT ShowProfileImage(WindowHandle owner, const char16_t* screenName);
// S_OK after the map was shown; E_INVALIDARG without a text (nothing shown); any failure, E_FAIL
// for an empty text among them, after a message box.
HRESULT ShowLocationMap(WindowHandle owner, const char16_t* location);

static_assert(std::is_same_v<decltype(&ShowProfileImage), ShowProfileImageFn>);
static_assert(std::is_same_v<decltype(&ShowLocationMap), ShowLocationMapFn>);

}  // namespace media
