// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "Platform/clock/LocaleFormat.h"
#include "tests/Platform/clock/EnvironmentScope.h"

using wallclock::CalendarFields;

namespace {

TEST(LocaleFormat, CLocaleShortDateAndTimeWithoutSeconds) {
  // LC_ALL outranks LANG and the other LC_ variables, so the machine's own settings cannot change
  // the result.
  EnvironmentScope all("LC_ALL", "C");
  std::u16string date, time;
  ASSERT_TRUE(wallclock::formatShortDate({2026, 12, 2, 14, 5, 59}, date));
  EXPECT_EQ(u"12/02/26", date);
  ASSERT_TRUE(wallclock::formatTimeOfDay({2026, 12, 2, 14, 5, 59}, time));
  EXPECT_EQ(u"14:05", time);
  ASSERT_TRUE(wallclock::formatTimeOfDay({2026, 12, 2, 0, 0, 0}, time));
  EXPECT_EQ(u"00:00", time);
}

TEST(LocaleFormat, LocaleFromTheEnvironmentFallsBackToC) {
  EnvironmentScope all("LC_ALL", "xx_NOWHERE.UTF-8");
  std::u16string date;
  ASSERT_TRUE(wallclock::formatShortDate({1999, 1, 31, 0, 0, 0}, date));
  EXPECT_EQ(u"01/31/99", date);
}

TEST(LocaleFormat, InvalidFieldsGiveNoText) {
  // The texts start filled to show that a failed call empties them.
  std::u16string date = u"x", time = u"x";
  EXPECT_FALSE(wallclock::formatShortDate({2026, 2, 30, 0, 0, 0}, date));
  EXPECT_FALSE(wallclock::formatTimeOfDay({2026, 1, 1, 24, 0, 0}, time));
  EXPECT_EQ(u"", date);
  EXPECT_EQ(u"", time);
}

}  // namespace

namespace {

// Only the C locales are installed on the build machines, so the other locales' time formats are
// checked through the rule that drops their seconds.
TEST(LocaleFormat, SecondsLeaveTimeFormatsWithWhatBindsThem) {
  // The separator before %S goes with it, as does a unit written right after it, such as the s in
  // %Ss; a part set off by a space, such as %p or Uhr, stays.
  const struct {
    const wchar_t* format;
    const wchar_t* withoutSeconds;
  } kCases[] = {
      {L"%H:%M:%S", L"%H:%M"},       {L"%I:%M:%S %p", L"%I:%M %p"},
      {L"%p %I:%M:%S", L"%p %I:%M"}, {L"%H.%M.%S Uhr", L"%H.%M Uhr"},
      {L"%Hh%Mm%Ss", L"%Hh%Mm"},     {L"%H\uC2DC %M\uBD84 %S\uCD08", L"%H\uC2DC %M\uBD84"},
      {L"%H:%M", L"%H:%M"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(std::wstring(c.withoutSeconds), wallclock::timeFormatWithoutSeconds(c.format));
  }
}

}  // namespace
