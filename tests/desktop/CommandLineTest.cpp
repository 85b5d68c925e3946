// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Exe/shell/CommandLine.h"

namespace {

using Action = CommandLine::Action;

TEST(CommandLineTest, OptionsAndStartWords) {
  struct Case {
    std::vector<std::string> args;
    std::string service, user, tour;
    std::u16string words;
    CommandSet commands = CommandSet::Program;
  };
  const Case cases[] = {
      {{}, "", "", "", u""},
      {{"AppRunAtTime"}, "", "", "", u"AppRunAtTime"},
      // Words stay as given, so a near miss of the timed start's word is a normal start.
      {{"AppRunAtTime", "x"}, "", "", "", u"AppRunAtTime x"},
      {{"--service", "http://127.0.0.1:8180/", "--sign-in-from-env", "demo"},
       "http://127.0.0.1:8180/",
       "demo",
       "",
       u""},
      // The tour program reads the program's options and --tour.
      {{"--tour=/tmp/shots", "--service=https://h/a=b"},
       "https://h/a=b",
       "",
       "/tmp/shots",
       u"",
       CommandSet::Tour},
      {{"--service", "http://h/", "--sign-in-from-env", "demo", "--tour", "/tmp/shots"},
       "http://h/",
       "demo",
       "/tmp/shots",
       u"",
       CommandSet::Tour},
      {{"AppRunAtTime"}, "", "", "", u"AppRunAtTime", CommandSet::Tour},
  };
  for (const Case& c : cases) {
    const CommandLine line = ParseCommandLine(c.args, c.commands);
    SCOPED_TRACE(c.args.empty() ? "(none)" : c.args.front());
    EXPECT_EQ(line.action, Action::Run);
    EXPECT_EQ(line.service, c.service);
    EXPECT_EQ(line.signInUser, c.user);
    EXPECT_EQ(line.tourFolder, c.tour);
    EXPECT_EQ(line.startWords, c.words);
  }
}

TEST(CommandLineTest, HelpVersionAndRefusals) {
  struct Case {
    std::vector<std::string> args;
    Action action;
    std::string refusal;
    CommandSet commands = CommandSet::Program;
  };
  const Case cases[] = {
      {{"--help"}, Action::Help, ""},
      {{"-h", "--bogus"}, Action::Help, ""},
      {{"--service", "http://h/", "--version"}, Action::Version, ""},
      {{"--bogus"}, Action::Refuse, "unknown option --bogus"},
      {{"-x"}, Action::Refuse, "unknown option -x"},
      {{"--bogus=1"}, Action::Refuse, "unknown option --bogus"},
      {{"--service="}, Action::Refuse, "--service needs a value"},
      // The tour is the tour program's: the program does not know the option.
      {{"--tour", "/tmp/shots"}, Action::Refuse, "unknown option --tour"},
      {{"--tour=/tmp/shots"}, Action::Refuse, "unknown option --tour"},
      {{"--tour"}, Action::Refuse, "--tour needs a value", CommandSet::Tour},
      {{"--tour="}, Action::Refuse, "--tour needs a value", CommandSet::Tour},
      {{"--bogus"}, Action::Refuse, "unknown option --bogus", CommandSet::Tour},
      {{"--help", "--tour"}, Action::Help, "", CommandSet::Tour},
  };
  for (const Case& c : cases) {
    const CommandLine line = ParseCommandLine(c.args, c.commands);
    SCOPED_TRACE(c.args.front());
    EXPECT_EQ(line.action, c.action);
    EXPECT_EQ(line.refusal, c.refusal);
    // A refused or answered line prepares nothing.
    EXPECT_TRUE(line.service.empty() && line.tourFolder.empty());
  }
}

// The toolkit's options reach it in their order, values and all, beside the program's own; they
// are no start words and no refusal. -platform and -display tell the toolkit where to draw.
TEST(CommandLineTest, ToolkitOptionsAndVerbose) {
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> toolkit;
    bool namesDisplay = false;
    bool verbose = false;
    std::u16string words;
  };
  const Case cases[] = {
      {{"-style", "Fusion", "AppRunAtTime"}, {"-style", "Fusion"}, false, false, u"AppRunAtTime"},
      {{"--style=Fusion", "-reverse"}, {"--style=Fusion", "-reverse"}, false, false, u""},
      {{"-platform", "offscreen", "--verbose"}, {"-platform", "offscreen"}, true, true, u""},
      {{"--display", ":1", "--service", "http://h/"}, {"--display", ":1"}, true, false, u""},
      {{"-qwindowgeometry", "600x700+10+10"}, {"-qwindowgeometry", "600x700+10+10"}, false, false,
       u""},
      // A value option at the end of the line is handed over as it is; the toolkit says the rest.
      {{"-style"}, {"-style"}, false, false, u""},
  };
  for (const Case& c : cases) {
    const CommandLine line = ParseCommandLine(c.args);
    SCOPED_TRACE(c.args.front());
    EXPECT_EQ(line.action, Action::Run) << line.refusal;
    EXPECT_EQ(line.toolkitArguments, c.toolkit);
    EXPECT_EQ(line.toolkitNamesDisplay, c.namesDisplay);
    EXPECT_EQ(line.verbose, c.verbose);
    EXPECT_EQ(line.startWords, c.words);
  }
  // An option the toolkit does not have either is still refused.
  EXPECT_EQ(ParseCommandLine({"-stylez", "x"}).refusal, "unknown option -stylez");
}

// Each program's --help names its own command and only the options it reads.
TEST(CommandLineTest, UsageOfEachProgram) {
  const std::string program = CommandLineUsage();
  EXPECT_EQ(program.rfind("Usage: quorbit [OPTION]...\n", 0), 0u) << program;
  EXPECT_NE(program.find("--service URL"), std::string::npos);
  EXPECT_EQ(program.find("--tour"), std::string::npos);
  const std::string tour = CommandLineUsage(CommandSet::Tour);
  EXPECT_EQ(tour.rfind("Usage: quorbit-tour [OPTION]...\n", 0), 0u) << tour;
  EXPECT_NE(tour.find("--service URL"), std::string::npos);
  EXPECT_NE(tour.find("--tour FOLDER"), std::string::npos);
}

}  // namespace
