// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A picture of the main window as it is shown: the visible rows of its list, drawn by the list's
// own row drawing, and the soft-key bar below them with its two labels. Written as a PNG file.
#include <string_view>

#include "Platform/base/Result.h"

class MainWindow;

// User-interface thread. E_FAIL when the window has no list or the file cannot be written.
HRESULT SaveWindowPicture(MainWindow& window, std::u16string_view path);
