// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The soft-key menu bar and its pop-up menus.
//
// A bar sits at the bottom of its window or dialog with two keys built from a menu-bar resource
// (Res/menus/<id>.json). A key either sends its command (WM_COMMAND to the parent, code 0) or opens
// its pop-up menu; before a menu opens the parent gets WM_INITMENUPOPUP with the menu's handle, so
// it can change the items; choosing an item sends its command. The bar is a window: destroyWindow
// removes it. Thread rules as in Window.h.
#include <cstdint>
#include <string>
#include <string_view>

#include "Platform/base/WindowHandle.h"

namespace ui {

struct MenuObject;
using MenuHandle = MenuObject*;

inline constexpr std::uint32_t MF_BYCOMMAND = 0x0000;
inline constexpr std::uint32_t MF_ENABLED = 0x0000;
inline constexpr std::uint32_t MF_UNCHECKED = 0x0000;
inline constexpr std::uint32_t MF_STRING = 0x0000;
inline constexpr std::uint32_t MF_GRAYED = 0x0001;
inline constexpr std::uint32_t MF_DISABLED = 0x0002;
inline constexpr std::uint32_t MF_CHECKED = 0x0008;
inline constexpr std::uint32_t MF_POPUP = 0x0010;
inline constexpr std::uint32_t MF_BYPOSITION = 0x0400;
inline constexpr std::uint32_t MF_SEPARATOR = 0x0800;
inline constexpr std::uint32_t kMenuRadioCheck = 0x0200;  // the item carries a radio mark

// Creates bar barId of the resource bundle on parent; null when the resource is missing or
// malformed. A window holds one bar: creating another replaces the first. With overrideBack the
// Back key (Escape) reaches the parent as WM_HOTKEY (virtual key VK_TBACK in the high word of
// lParam) and has no default action; without, Back in a dialog is Cancel.
WindowHandle createMenuBar(WindowHandle parent, int barId, bool overrideBack);
WindowHandle menuBarOf(WindowHandle parent);
void overrideBackKey(WindowHandle bar, bool overrideBack);

// The keys are found by their command id.
bool setSoftKeyText(WindowHandle bar, int command, std::u16string_view text);
std::u16string softKeyText(WindowHandle bar, int command);
bool enableSoftKey(WindowHandle bar, int command, bool enabled);
bool isSoftKeyEnabled(WindowHandle bar, int command);
// The pop-up menu of the key with that command id, or null for a key without one.
MenuHandle softKeyMenu(WindowHandle bar, int command);

// Menu items by command (MF_BYCOMMAND, searching sub-menus too) or by position (MF_BYPOSITION).
// Each returns false when the item is not there.
int menuItemCount(MenuHandle menu);
int menuItemId(MenuHandle menu, int position);  // -1 for a separator or a sub-menu
MenuHandle subMenu(MenuHandle menu, int position);
std::u16string menuItemText(MenuHandle menu, std::uint32_t item, std::uint32_t flags);
// MF_GRAYED, MF_CHECKED, kMenuRadioCheck, MF_SEPARATOR, MF_POPUP; -1 for no such item.
int menuItemState(MenuHandle menu, std::uint32_t item, std::uint32_t flags);
bool enableMenuItem(MenuHandle menu, std::uint32_t item, std::uint32_t flags);  // MF_GRAYED or 0
bool checkMenuItem(MenuHandle menu, std::uint32_t item, std::uint32_t flags);   // MF_CHECKED or 0
// Radio-checks check and clears the marks of the other items first to last.
bool checkMenuRadioItem(MenuHandle menu, std::uint32_t first, std::uint32_t last,
                        std::uint32_t check, std::uint32_t flags);
bool deleteMenuItem(MenuHandle menu, std::uint32_t item, std::uint32_t flags);
// Inserts before item (a position of -1 appends); flags may add MF_SEPARATOR or MF_GRAYED.
bool insertMenuItem(MenuHandle menu, std::uint32_t item, std::uint32_t flags, int command,
                    std::u16string_view text);
bool modifyMenuItem(MenuHandle menu, std::uint32_t item, std::uint32_t flags, int command,
                    std::u16string_view text);

// For a window that builds a menu at run time: the key with that command gets an empty pop-up menu
// (filled with insertMenuItem) and the label text; the key then opens the menu instead of sending
// its command. Null when the bar has no such key.
MenuHandle giveSoftKeyMenu(WindowHandle bar, int command, std::u16string_view text);

// Installs the accelerator table tableId of the resource bundle on window: its keys send their
// commands to the window (WM_COMMAND, code kAcceleratorCode). False when the table is missing.
bool installAccelerators(WindowHandle window, int tableId);
// Adds one key to window's accelerators: keys in Qt's portable form ("1", "Ctrl+0"). False when
// keys names no key.
bool addAccelerator(WindowHandle window, std::u16string_view keys, int command);

}  // namespace ui
