// SPDX-License-Identifier: GPL-3.0-or-later
// The entry of the tour program quorbit-tour: the program Quorbit, whose command line knows
// --tour FOLDER besides, for runs without a person (scripts/run.sh without a display, the suite's
// install check). The tour drives the windows with the test driver (Platform/ui/TestDriver.h),
// which therefore lives here and never in the program Quorbit.
#include <string>
#include <vector>

#include "Exe/shell/ProgramMain.h"
#include "Exe/tour/Tour.h"

int main(int argc, char** argv) {
  const ProgramTour tour{StartTour, FinishTour};
  return ProgramMain(std::vector<std::string>(argv + 1, argv + argc), &tour);
}
