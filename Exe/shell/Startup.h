// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The process entry of the program: one instance per user (a later start hands over to the first
// and ends), the resource bundle, the settings, the main window with its sign-in, the message loop,
// and the tidying up at the end.
#include <functional>
#include <string>
#include <string_view>

#include "Platform/shell/WakeScheduler.h"

class MainWindow;

// The exact command line of a start by the timed wake-up.
inline constexpr std::u16string_view kTimedStartCommandLine = u"AppRunAtTime";
// The registered message a timed start sends to the running instance.
inline constexpr std::u16string_view kWakeUpMessageName = u"{30FA7F83-FEDB-4558-8351-1D4281618C0B}";
// The exit code after a normal close.
inline constexpr int kNormalExitCode = 18;
// The exit code of a start without a display to show the window on, which says so on stderr.
inline constexpr int kNoDisplayExitCode = 1;
inline constexpr char kNoDisplayMessage[] = "Quorbit: no display (DISPLAY/WAYLAND_DISPLAY unset)\n";

struct StartupOptions {
  std::string resourceBundle;                 // empty: the bundle beside the program
  shell::WakeScheduler* scheduler = nullptr;  // null: the platform's timed start
  std::string instanceFolder;                 // empty: the user's run-time folder
  std::u16string launchPath;                  // empty: the running program
  bool needsDisplay = true;                   // false: runs off the screen all the same (the tour)
  // Called on the user-interface thread once the main window has signed in (or asked), just
  // before the message loop runs.
  std::function<void(MainWindow&)> started;
};

// Whether the environment names a display for the window: DISPLAY or WAYLAND_DISPLAY, or a Qt
// platform chosen with QT_QPA_PLATFORM (offscreen among them); an empty value names none.
bool HasDisplay();

// Runs the program and returns its exit code: 18 after a normal close, 0 when it ended before the
// message loop (another instance runs, or a start-up step failed).
//
// Without a display (HasDisplay) a run that needs one ends at once with kNoDisplayExitCode, before
// it takes the single-instance lock: it would otherwise run off the screen holding it, and every
// later start on the desktop would hand over to it and show nothing. A timed start still hands
// over to a running instance (the service manager's environment may lack the display), and ends
// so only when it finds none.
int RunProgram(std::u16string_view commandLine, const StartupOptions& options = {});
