// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tells the user that a command cannot be carried out in this build, rather than doing nothing.
#include "Platform/base/WindowHandle.h"

struct Settings;

inline constexpr int kNotAvailableText = 1060;

void ShowNotAvailable(WindowHandle owner, const Settings& settings);
