// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The library's viewer and prompt entries: a picture from the network (ordinal 13) and the screen
// name prompt (101), with the signatures of their ordinals' entry types in Shared/UtilsEntries.h.
#include <cstdint>
#include <type_traits>

#include "Platform/base/Result.h"
#include "Platform/base/WindowHandle.h"
#include "Shared/UtilsEntries.h"

namespace dialogs {

// S_OK once the viewer is closed, whatever became of the picture; E_INVALIDARG without a title or
// an address (no dialog).
HRESULT ShowImage(WindowHandle owner, const char16_t* title, const char16_t* address);
// S_OK with the entered name in buffer (size characters with the terminator; its content is the
// initial text); E_FAIL when cancelled or when the dialog cannot start; E_INVALIDARG without a
// buffer.
HRESULT PromptScreenName(WindowHandle owner, char16_t* buffer, std::int32_t size);

static_assert(std::is_same_v<decltype(&ShowImage), ShowImageFn>);
static_assert(std::is_same_v<decltype(&PromptScreenName), PromptScreenNameFn>);

}  // namespace dialogs
