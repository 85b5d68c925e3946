// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which languages the user reads, from the locale environment, in the order the C library's
// message catalogues use: LANGUAGE (a colon-separated list of preferences), then the messages
// locale (LC_ALL, else LC_MESSAGES, else LANG). The "C" and "POSIX" locales, and no locale at all,
// mean untranslated text, and then LANGUAGE is not read either.
#include <string>
#include <vector>

namespace res {

struct LocaleEnvironment {
  std::string language;    // LANGUAGE
  std::string lcAll;       // LC_ALL
  std::string lcMessages;  // LC_MESSAGES
  std::string lang;        // LANG
};

// The catalogue names to try, best first, each locale name followed by its bare language
// ("de_AT.UTF-8@euro" gives "de_AT", "de"), without repeats. English ends the list where it
// appears, since the bundle's own texts are English.
std::vector<std::string> languagesOf(const LocaleEnvironment& environment);

// languagesOf() for this process's environment.
std::vector<std::string> userLanguages();

}  // namespace res
