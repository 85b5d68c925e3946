// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Acting on windows as a person would, for tests: typing, keys, soft keys, menus and taps all go
// through the same paths as real input, so the window procedures see what they would see.
#include <string>
#include <string_view>

#include "Platform/base/WindowHandle.h"
#include "Platform/ui/Geometry.h"

namespace ui::testing {

// Gives edit the focus and types text at the caret (each character as a key press).
void typeText(WindowHandle edit, std::u16string_view text);
// Modifier keys held while pressKey presses its key.
inline constexpr int kShift = 1;
inline constexpr int kControl = 2;
// Presses and releases a virtual key (VK_ values, or an ASCII letter or digit) on the focused
// control of window, or on window itself when nothing inside it has the focus, with the modifier
// keys (kShift, kControl) held.
void pressKey(WindowHandle window, int virtualKey, int modifiers = 0);
// Holds a virtual key down as pressKey would press it: one fresh press, then `repeats` presses
// the keyboard's auto-repeat sends while the key stays down.
void holdKey(WindowHandle window, int virtualKey, int repeats);
// Presses and releases a virtual key on the pop-up menu that is open (opened by the Menu key or a
// soft key), which has the keyboard as it has on the screen; false when no menu is open.
bool pressKeyInMenu(int virtualKey);
// Presses the soft key 0 (left) or 1 (right) of window's menu bar; false when it has no such key
// or the key is disabled. A key with a menu opens the menu (WM_INITMENUPOPUP) and leaves it open
// for chooseMenuItem.
bool pressSoftKey(WindowHandle window, int key);
// Chooses command from the pop-up menu of window's soft key `key`, as a person who opens the menu
// and taps the item: WM_INITMENUPOPUP first, then WM_COMMAND if the item is there and enabled.
bool chooseMenuItem(WindowHandle window, int key, int command);
// The keys the open pop-up menu shows beside the item that gives command, in Qt's portable form
// ("Ctrl+R"), looking into its sub-menus too; empty when it shows none or no menu is open.
std::u16string openMenuShortcut(int command);
// Taps a control at point (its client coordinates): a button is clicked, a list row selected.
void tap(WindowHandle control, Point point);
// Taps the link of an HTML view whose address is target (the hot-spot notification).
bool tapLink(WindowHandle view, std::u16string_view target);
// Paints window and its controls now, as the screen would after a change.
void repaint(WindowHandle window);
// Lets the user-interface thread handle what is queued (posted messages, repaints).
void processEvents();
// Where window (its whole frame) and the pop-up menu or message box that is open now lie on the
// screen; false when nothing is open.
Rect screenBounds(WindowHandle window);
bool openPopupBounds(Rect& bounds);
// Closes the message box that is open now as Escape would; false when none is open.
bool dismissMessageBox();
// Answers the picture chooser that is open (ui::pickImageFile), as a person would: choosing path
// (refused by the chooser, and the chooser left open, when no such file exists) or leaving it.
// False when none is open.
bool chooseFileInChooser(std::u16string_view path);
bool leaveChooser();
// False when the text of a check box or button is wider than the control shows (cut off).
bool showsWholeText(WindowHandle control);
// The number of soft-key bars on window (a window holds at most one).
int menuBarCount(WindowHandle window);

}  // namespace ui::testing
