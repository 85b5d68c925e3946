/*
 * Runs ParseCommandLine over two tables of argument lists: lines that lead to a normal run with
 * options and start words, and lines answered with help, the version or a refusal. Each row is
 * parsed on its own and its result compared with the expected fields, so the order of rows does
 * not matter.
 */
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
      {{"--tour=/tmp/shots", "--service=https://h/a=b"}, "https://h/a=b", "", "/tmp/shots", u""},
  };
  for (const Case& c : cases) {
    const CommandLine line = ParseCommandLine(c.args);
    // front() on an empty vector is undefined, so the row without arguments gets a label of its
    // own.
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
  };
  // -h wins over the unknown option after it, and a refusal names the option without its value:
  // --bogus=1 is reported as --bogus.
  const Case cases[] = {
      {{"--help"}, Action::Help, ""},
      {{"-h", "--bogus"}, Action::Help, ""},
      {{"--service", "http://h/", "--version"}, Action::Version, ""},
      {{"--bogus"}, Action::Refuse, "unknown option --bogus"},
      {{"-x"}, Action::Refuse, "unknown option -x"},
      {{"--bogus=1"}, Action::Refuse, "unknown option --bogus"},
      {{"--tour"}, Action::Refuse, "--tour needs a value"},
      {{"--service="}, Action::Refuse, "--service needs a value"},
  };
  for (const Case& c : cases) {
    const CommandLine line = ParseCommandLine(c.args);
    SCOPED_TRACE(c.args.front());
    EXPECT_EQ(line.action, c.action);
    EXPECT_EQ(line.refusal, c.refusal);
    // A refused or answered line prepares nothing.
    EXPECT_TRUE(line.service.empty() && line.tourFolder.empty());
  }
}

}  // namespace
