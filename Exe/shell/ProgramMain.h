// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The entry of the program behind main(): reads the command line (CommandLine.h), prepares what
// its options ask for and runs the program. The program Quorbit (Exe/main.cpp) enters here without
// a tour; the tour program quorbit-tour (Exe/tour) enters with its tour, which --tour starts.
#include <functional>
#include <string>
#include <vector>

class MainWindow;

struct ProgramTour {
  // The start-up callback that begins the tour into a folder (StartupOptions::started).
  std::function<std::function<void(MainWindow&)>(std::string folder)> start;
  // After the program's loop: waits for the tour to end; false when a picture is missing.
  std::function<bool()> finish;
};

// args: the arguments after the program's name. tour: null for the program Quorbit, whose command
// line has no --tour. The exit code of the run (CommandLine.h, Startup.h), 1 after a failed tour.
int ProgramMain(const std::vector<std::string>& args, const ProgramTour* tour = nullptr);
