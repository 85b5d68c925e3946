// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The helpers that fit windows and dialogs to the phone: full screen, the soft-key menu bar, the
// bold title font, the platform type.
#include <initializer_list>

#include "Platform/base/Result.h"
#include "Platform/base/WindowHandle.h"
#include "Platform/ui/Handles.h"
#include "Platform/ui/Window.h"

// Full screen, input panel down. Always returns 0.
int InitDialogForDevice(WindowHandle dialog);

// Destroys the bar already in *slot, creates bar barId on parent and gives it to *slot. With
// overrideBack the Back key reaches parent as WM_HOTKEY and has no default action. E_INVALIDARG
// without a slot, E_FAIL when the bar cannot be made (the slot is then empty).
HRESULT CreateMenuBar(WindowHandle parent, int barId, ui::OwnedWindow* slot, bool overrideBack);

// The label of the soft key with command id buttonId. E_INVALIDARG without a text, E_FAIL when
// the bar has no such key.
HRESULT SetSoftKeyText(WindowHandle bar, int buttonId, const char16_t* text);

// The system font in bold at 10 points for the screen's vertical dots per inch, given to *font
// (which frees the one it held). E_INVALIDARG without an out slot, E_FAIL when it cannot be made
// (the slot is then empty).
HRESULT CreateBoldFont(ui::Font* font);

// Gives each listed control of dialog that exists the font. E_FAIL without a font.
HRESULT SetFontOn(WindowHandle dialog, FontHandle font, std::initializer_list<int> controlIds);

// 1 Pocket PC, 2 Smartphone, 0 anything else (case matters).
inline constexpr int kPlatformPocketPC = 1;
inline constexpr int kPlatformSmartphone = 2;
int PlatformType();
bool IsPocketPC();
