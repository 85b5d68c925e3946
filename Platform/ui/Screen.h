// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the layer knows of the screen and the desktop: dots per inch, the platform type, the
// system colours, the clipboard's text, the wait cursor.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/ui/Geometry.h"

namespace ui {

// Dots per inch of the screen, or QUORBIT_DPI when it holds a number from 48 to 960; -1 when there
// is no screen.
int dpiX();
int dpiY();
// Screen pixels per layout pixel of the primary screen (2 on a screen scaled to 200 %); 1 when
// there is no screen.
double devicePixelRatio();

// "PocketPC", or the text of QUORBIT_PLATFORM when set (at most 64 characters), or the text set by
// setPlatformTypeText (the setting; it wins over the environment while set).
std::u16string platformTypeText();
void setPlatformTypeText(std::u16string_view text);  // empty: back to the environment / default

// The phone screen a full-screen window takes: 240 x 320 at 96 dpi, scaled to the screen.
Size phoneScreenSize();
// Whether the program runs on a phone-sized screen: the primary screen's free area is narrower than
// kPhoneScreenWidth logical pixels. There windows and dialogs take the whole screen and the phone's
// habits (a box after each action) stay; elsewhere the main window is an ordinary desktop window.
// QUORBIT_SCREEN=phone or =desktop overrides what the screen says.
inline constexpr int kPhoneScreenWidth = 600;
bool isPhoneScreen();

// One screen of the desktop, in logical pixels of the desktop's coordinates: its whole area and
// the part that panels leave free.
struct ScreenArea {
  std::u16string name;
  Rect geometry;
  Rect available;
  bool primary = false;
};
// The screens there are now, the primary one first; empty without a display.
std::vector<ScreenArea> screens();

inline constexpr int COLOR_ACTIVECAPTION = 2;
inline constexpr int COLOR_WINDOW = 5;
inline constexpr int COLOR_WINDOWTEXT = 8;
inline constexpr int COLOR_HIGHLIGHT = 13;
inline constexpr int COLOR_HIGHLIGHTTEXT = 14;
inline constexpr int COLOR_BTNFACE = 15;
inline constexpr int COLOR_GRAYTEXT = 17;
Colour systemColour(int index);  // black for an unknown index

bool setClipboardText(std::u16string_view text);
std::u16string clipboardText();

// Shows the wait cursor and returns a token for the cursor it replaced; restoreCursor with that
// token puts it back. Nested uses restore in the reverse order. The signatures fit the wait-cursor
// seams of the program and the library.
void* showWaitCursor();
void restoreCursor(void* previous);
bool isWaitCursorShown();

}  // namespace ui
