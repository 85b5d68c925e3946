// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the program says that something it was asked to do is done ("Added to favorites",
// "Message sent") or gives a one-time hint. On a phone that is a box the user closes with OK; on
// a desktop, where the next key is already on its way, a passing line at the foot of the window
// that needs no answer. Questions are never told this way: they stay boxes.
#include <string_view>

#include "Platform/base/WindowHandle.h"

// Tells text over owner; returns the OK button's id when it was shown, 0 when nothing could be.
int TellDone(WindowHandle owner, std::u16string_view text, std::u16string_view caption);
