// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the main window opens on a desktop. The first time it is an ordinary window of about a
// phone's proportions, centred on the primary screen; after that, where the user left it, in the
// size they gave it and maximised if it was. The place is remembered per screen (a laptop on its
// own and at its desk have different screens), under the settings key "Window\<screen>", and is
// always brought back onto a screen that is there now.
#include <string>
#include <vector>

#include "Platform/base/Result.h"
#include "Platform/ui/Screen.h"
#include "Platform/ui/Window.h"

namespace window_place {

inline constexpr int kDefaultWidth = 420;
inline constexpr int kDefaultHeight = 720;
// Room kept above the window for the title bar the window manager adds.
inline constexpr int kTitleBarRoom = 40;

// The registry key name of a screen: its size and place, and its name reduced to letters, digits
// and "-_." (a name comes from the display server and must not reach into other keys).
std::u16string ScreenKey(const ui::ScreenArea& screen);
// The default window on a screen's free area.
ui::WindowPlacement DefaultPlacement(const Rect& available);
// placement made to fit available and moved inside it, size first.
ui::WindowPlacement Clamp(ui::WindowPlacement placement, const Rect& available);
// The screen placement is on: the one holding its centre, else the first (the primary).
const ui::ScreenArea* ScreenOf(const std::vector<ui::ScreenArea>& screens,
                               const ui::WindowPlacement& placement);

// Where the window opens among screens (primary first): on the screen it was last left on if that
// screen is still there, else where it was left on the primary, else the default; each clamped
// to its screen. The default on a 0 x 0 area when there is no screen.
ui::WindowPlacement Restore(const std::vector<ui::ScreenArea>& screens);
// Remembers placement for the screen it is on, and that screen as the last one.
HRESULT Save(const std::vector<ui::ScreenArea>& screens, const ui::WindowPlacement& placement);

}  // namespace window_place
