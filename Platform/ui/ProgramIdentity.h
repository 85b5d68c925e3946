// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the program's windows present themselves to the desktop session.
#include <string>
#include <string_view>

namespace ui {

// Names the program to the desktop: desktopId is its desktop entry's file name without ".desktop",
// which Wayland compositors match as the application id, and the icon's name in the icon theme.
// The windows take the theme's icon when it is installed and otherwise the pictures built into the
// program under the resource folder "/icons" (a run from the build folder). Call it on the
// user-interface thread once the window layer is set up; false when the layer is not.
bool setProgramIdentity(std::string_view desktopId);

// The desktop entry name given above, empty before; and whether the windows have an icon.
std::string programDesktopId();
bool programHasIcon();

}  // namespace ui
