// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Message boxes: modal, owned by a window, answered by one button.
#include <cstdint>
#include <string_view>

#include "Platform/base/WindowHandle.h"

namespace ui {

inline constexpr std::uint32_t MB_OK = 0x0000;
inline constexpr std::uint32_t MB_OKCANCEL = 0x0001;
inline constexpr std::uint32_t MB_YESNOCANCEL = 0x0003;
inline constexpr std::uint32_t MB_YESNO = 0x0004;
inline constexpr std::uint32_t MB_ICONERROR = 0x0010;
inline constexpr std::uint32_t MB_ICONQUESTION = 0x0020;
inline constexpr std::uint32_t MB_ICONWARNING = 0x0030;
inline constexpr std::uint32_t MB_ICONINFORMATION = 0x0040;

// Shows text with caption and the buttons and icon of flags; returns the button pressed (IDOK,
// IDCANCEL, IDYES, IDNO), or 0 when no box could be shown. Closing the box without a button is
// Cancel where there is one, otherwise the only button (OK) or No. A box whose owner is no longer
// a window is not shown and answers so at once.
int messageBox(WindowHandle owner, std::u16string_view text, std::u16string_view caption,
               std::uint32_t flags);

}  // namespace ui
