// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop's file chooser, for picking one existing picture to send. Thread rules as in
// Window.h: from another thread the chooser runs on the user-interface thread.
#include <string>
#include <string_view>

namespace ui {

// Shows the chooser over the active window, in the user's pictures folder, filtered to pictures
// (JPEG, PNG, GIF, BMP), for an existing file only; it fits the library's picker seam. True with
// the chosen file's full path; false (path empty) when the user left it without choosing. Tests
// answer it with ui::testing::chooseFileInChooser and leaveChooser (TestDriver.h).
bool pickImageFile(std::u16string& path);

}  // namespace ui
