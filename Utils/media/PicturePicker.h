// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The shell's picture picker, reached through a hook that the window layer installs (and tests
// replace). The picker shows pictures as thumbnails and only lets the user choose an existing file.
#include <string>

namespace media {

// True with the chosen file's full path; false when the user left without choosing.
using PicturePicker = bool (*)(std::u16string& path);

// Installs the picker; null removes it. Set once while the window layer starts.
void setPicturePicker(PicturePicker picker);
// Shows the installed picker; false, as if nothing was chosen, when none is installed.
bool pickPicture(std::u16string& path);

}  // namespace media
