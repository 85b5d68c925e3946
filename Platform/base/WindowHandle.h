// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The handle by which the system's code names a window or dialog of the window layer. Code outside
// the window layer only passes it on; a null handle means "no window".
struct PlatformWindow;
using WindowHandle = PlatformWindow*;
