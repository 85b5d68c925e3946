// SPDX-License-Identifier: GPL-3.0-or-later
// The entry of the program Quorbit: the command line and the run are Exe/shell/ProgramMain's.
#include <string>
#include <vector>

#include "Exe/shell/ProgramMain.h"

int main(int argc, char** argv) {
  return ProgramMain(std::vector<std::string>(argv + 1, argv + argc));
}
