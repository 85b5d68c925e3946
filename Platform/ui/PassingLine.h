// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A line that tells in passing what has just happened ("Added to favorites"), at the foot of a
// window above its soft keys, gone again after a few seconds or when newer lines push it out.
// Nothing needs answering, so it takes no key and never stands between the user and the window.
#include <string>
#include <string_view>
#include <vector>

#include "Platform/base/WindowHandle.h"

namespace ui {

// How long a line stays, and how many are shown at once (the oldest goes first).
inline constexpr int kPassingLineMilliseconds = 5000;
inline constexpr int kPassingLinesShown = 3;

// Shows text in window's frame; a dialog that has just ended hands it to the window it was opened
// over, so that "Message sent" outlives the dialog that sent it. Screen readers are told of it.
// False when there is no live window to show it in.
bool showPassingLine(WindowHandle window, std::u16string_view text);
// The lines window's frame shows now, oldest first.
std::vector<std::u16string> passingLines(WindowHandle window);
// The text of the last line shown anywhere in the process, for tests that look after the window
// went; empty before the first.
std::u16string lastPassingLine();

}  // namespace ui
