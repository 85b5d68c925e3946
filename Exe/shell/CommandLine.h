// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's command line. A timed start passes its one word ("AppRunAtTime") and nothing else;
// a person or a script may add options that prepare the run:
//   --service URL           points every outside address at the server URL, for this and later runs
//   --sign-in-from-env USER remembers USER with the password in $QUORBIT_PASSWORD as the last
//                           sign-in, so the program starts signed in
//   --verbose               logs each request, timer and bus event on stderr besides the
//                           warnings and errors it always logs
//   --help, --version       print the usage or the version and end
// The toolkit's standard options (-platform NAME, -style NAME, -reverse, -display X, ...; with one
// dash or two) are kept in their order for the toolkit.
// The tour program quorbit-tour (Exe/tour), which is the program with its tour, reads one more:
//   --tour FOLDER           shows each main view in turn, writes a picture of each into FOLDER and
//                           ends (for runs without a person, such as on a machine without a
//                           display)
// An option's value may also follow an equals sign ("--service=URL").
#include <string>
#include <vector>

// Which program reads the command line: the program Quorbit, or the tour program, which knows
// --tour besides.
enum class CommandSet { Program, Tour };

struct CommandLine {
  enum class Action { Run, Help, Version, Refuse };
  Action action = Action::Run;
  std::string service;        // empty: keep the stored addresses
  std::string signInUser;     // empty: no sign-in from the environment
  std::string tourFolder;     // empty: no tour (always, for CommandSet::Program)
  bool verbose = false;
  std::vector<std::string> toolkitArguments;  // as given, each value in the word after its name
  bool toolkitNamesDisplay = false;  // -platform or -display was given: the toolkit knows where
  std::u16string startWords;  // the words that are no option, joined by blanks ("AppRunAtTime")
  std::string refusal;        // why the command line was refused, for Action::Refuse
};

// Reads the arguments after the program's name; the first fault refuses the whole line.
CommandLine ParseCommandLine(const std::vector<std::string>& args,
                             CommandSet commands = CommandSet::Program);

// The usage text --help prints.
std::string CommandLineUsage(CommandSet commands = CommandSet::Program);
