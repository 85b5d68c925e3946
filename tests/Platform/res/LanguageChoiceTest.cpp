// SPDX-License-Identifier: GPL-3.0-or-later
// Which catalogues the locale environment asks for, in the C library's order of preference.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/res/LanguageChoice.h"

namespace {

struct Case {
  const char* what;
  res::LocaleEnvironment environment;  // LANGUAGE, LC_ALL, LC_MESSAGES, LANG
  std::vector<std::string> languages;
};

const Case kCases[] = {
    {"LANG alone", {"", "", "", "de_DE.UTF-8"}, {"de_DE", "de"}},
    {"modifier and codeset dropped", {"", "", "", "de_AT.ISO-8859-15@euro"}, {"de_AT", "de"}},
    {"a bare language", {"", "", "", "fr"}, {"fr"}},
    {"LC_MESSAGES over LANG", {"", "", "fr_FR.UTF-8", "de_DE.UTF-8"}, {"fr_FR", "fr"}},
    {"LC_ALL over both", {"", "de_CH.UTF-8", "fr_FR.UTF-8", "en_US.UTF-8"}, {"de_CH", "de"}},
    {"LANGUAGE list first, then the locale",
     {"fr_CA:de", "", "", "nl_NL.UTF-8"},
     {"fr_CA", "fr", "de", "nl_NL", "nl"}},
    {"empty entries of LANGUAGE skipped", {":fr::", "", "", "de_DE.UTF-8"}, {"fr", "de_DE", "de"}},
    {"English ends the list", {"fr:en:de", "", "", "de_DE.UTF-8"}, {"fr"}},
    {"an English locale wants nothing", {"", "", "", "en_GB.UTF-8"}, {}},
    {"the C locale ignores LANGUAGE", {"de", "", "", "C.UTF-8"}, {}},
    {"POSIX", {"", "POSIX", "", "de_DE.UTF-8"}, {}},
    {"no locale at all", {"de", "", "", ""}, {}},
    {"an unknown language is still asked for", {"", "", "", "xx_YY.UTF-8"}, {"xx_YY", "xx"}},
};

TEST(LanguageChoice, FollowsTheLocaleVariablesInOrder) {
  for (const Case& c : kCases) {
    EXPECT_EQ(res::languagesOf(c.environment), c.languages) << c.what;
  }
}

}  // namespace
