#pragma once
// The desktop's file chooser, for picking one existing picture to send. Thread rules as in
// Window.h: from another thread the chooser runs on the user-interface thread.
#include <string>
#include <string_view>

namespace ui {

// Shows the chooser over the active window, in the user's pictures folder, filtered to pictures
// (JPEG, PNG, GIF, BMP), for an existing file only; it fits the library's picker seam. True with
// the chosen file's full path; false (path empty) when the user left it without choosing.
bool pickImageFile(std::u16string& path);

}  // namespace ui

namespace ui::testing {

// Answer the chooser that is open, as a person would: choosing path (refused by the chooser, and
// the chooser left open, when no such file exists) or leaving it. False when none is open.
bool chooseFileInChooser(std::u16string_view path);
bool leaveChooser();

}  // namespace ui::testing
