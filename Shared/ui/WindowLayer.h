// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Starts the window layer for a deliverable: the application object, the settings' seams (the
// bold title font, the message box of the hints, the small-icon width) and the wait cursor's hooks.
// Call once at start-up on the thread that becomes the user-interface thread; false when there is
// no display.
bool InstallWindowLayer();
