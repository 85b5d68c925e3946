// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The answer of a command or entry whose dialog is not part of this build yet: a message box that
// says so, in place of doing nothing.
#include "Platform/base/Result.h"
#include "Platform/base/WindowHandle.h"

// Text of the box, and the application's name as its caption.
inline constexpr int kNotAvailableString = 1000;
inline constexpr int kApplicationNameString = 150;

// Shows the box over owner (null: no owner) and returns E_NOTIMPL.
HRESULT ShowNotAvailable(WindowHandle owner);
