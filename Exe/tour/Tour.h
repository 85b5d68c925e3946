// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A walk through the main views without a person: the friends timeline, the mentions, the direct
// messages received and sent, the favorites and the friends timeline again in another colour
// scheme; the signed-in user's profile with followers and timeline; then the options list with
// each of its pages, and the About box. A picture of each goes into a folder, and its path is
// printed; then the program closes as after the exit command.
#include <functional>
#include <string>

class MainWindow;

// The start-up callback that begins the walk; the walk runs on a thread of its own and drives the
// window through the user-interface thread. FinishTour waits for it and tells whether every
// picture was written.
std::function<void(MainWindow&)> StartTour(std::string folder);
bool FinishTour();
