// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/res/LanguageChoice.h"

#include <algorithm>
#include <cstdlib>

namespace res {
namespace {

std::string variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

std::string messagesLocale(const LocaleEnvironment& environment) {
  if (!environment.lcAll.empty()) return environment.lcAll;
  if (!environment.lcMessages.empty()) return environment.lcMessages;
  return environment.lang;
}

bool untranslated(const std::string& locale) {
  return locale.empty() || locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0;
}

void addOnce(std::vector<std::string>& list, const std::string& name) {
  if (!name.empty() && std::find(list.begin(), list.end(), name) == list.end()) {
    list.push_back(name);
  }
}

// Adds "de_AT" and "de" for "de_AT.UTF-8@euro"; false when the locale is English.
bool addLocale(std::vector<std::string>& list, const std::string& locale) {
  const std::string name = locale.substr(0, locale.find_first_of(".@"));
  const std::string bare = name.substr(0, name.find('_'));
  if (bare == "en") return false;
  addOnce(list, name);
  addOnce(list, bare);
  return true;
}

}  // namespace

std::vector<std::string> languagesOf(const LocaleEnvironment& environment) {
  std::vector<std::string> list;
  const std::string locale = messagesLocale(environment);
  if (untranslated(locale)) return list;
  std::string::size_type begin = 0;
  const std::string& preferences = environment.language;
  while (begin < preferences.size()) {
    const std::string::size_type end = std::min(preferences.find(':', begin), preferences.size());
    const std::string entry = preferences.substr(begin, end - begin);
    if (!untranslated(entry) && !addLocale(list, entry)) return list;
    begin = end + 1;
  }
  addLocale(list, locale);
  return list;
}

std::vector<std::string> userLanguages() {
  return languagesOf(
      {variable("LANGUAGE"), variable("LC_ALL"), variable("LC_MESSAGES"), variable("LANG")});
}

}  // namespace res
