// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the settings need from the window layer, as seams it fills in when it starts: the bold title
// font, the message box of the one-time hints and the system's small-icon width. Until then the
// defaults stand in: a placeholder font handle that is not null and owns nothing, no message box
// (a hint counts as not shown), and a small-icon width of 16 pixels.
//
// Install the hooks once at start-up, before any thread uses the settings.
#include <cstdint>
#include <functional>
#include <string_view>

#include "Platform/base/Result.h"
#include "Platform/base/WindowHandle.h"

using FontHandle = void*;  // a font of the window layer

struct FontRequest {
  int pointSize = 10;  // at the screen's vertical resolution: height = dpi * pointSize / 72
  int weight = 700;    // bold
  bool systemFace = true;
};

// Makes a font; S_OK with a non-null handle, or the failure.
using FontCreateHook = std::function<HRESULT(const FontRequest& request, FontHandle& font)>;
using FontDeleteHook = std::function<void(FontHandle font)>;
// Shows a modal message box and returns the button that closed it, or 0 when none was shown.
using MessageBoxHook = std::function<int(WindowHandle owner, std::u16string_view text,
                                         std::u16string_view caption, std::uint32_t flags)>;
using SmallIconWidthHook = std::function<int()>;

inline constexpr std::uint32_t kMessageBoxOk = 0x0;
inline constexpr std::uint32_t kMessageBoxIconInformation = 0x40;
inline constexpr int kButtonOk = 1;

namespace seams {

// An empty hook puts the default back.
void setFontHooks(FontCreateHook create, FontDeleteHook destroy);
void setMessageBoxHook(MessageBoxHook hook);
void setSmallIconWidthHook(SmallIconWidthHook hook);

HRESULT createFont(const FontRequest& request, FontHandle& font);
// Deletes a font made by createFont; the placeholder is left alone.
void deleteFont(FontHandle font);
bool isPlaceholderFont(FontHandle font);
// 0 when no message box could be shown.
int messageBox(WindowHandle owner, std::u16string_view text, std::u16string_view caption,
               std::uint32_t flags);
int smallIconWidth();

}  // namespace seams
