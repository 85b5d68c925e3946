// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Platform/clock/AutomationDate.h"

using wallclock::CalendarFields;
using wallclock::fromAutomationDate;
using wallclock::toAutomationDate;

namespace {

struct KnownDate {
  CalendarFields fields;
  // Before day zero the fraction still counts forward from midnight: -1.25 is day -1, 1899-12-29,
  // plus 0.25 of a day, so 06:00.
  double value;
};

// Values as the platform's automation-date functions give them, including the backwards whole
// part before 1899-12-30.
const KnownDate kKnown[] = {
    {{1899, 12, 30, 0, 0, 0}, 0.0},       {{1899, 12, 31, 6, 0, 0}, 1.25},
    {{1899, 12, 29, 6, 0, 0}, -1.25},     {{1899, 12, 30, 12, 0, 0}, 0.5},
    {{1900, 3, 1, 0, 0, 0}, 61.0},        {{2000, 2, 29, 18, 0, 0}, 36585.75},
    {{2026, 12, 22, 0, 0, 0}, 46378.0},   {{100, 1, 1, 0, 0, 0}, -657434.0},
    {{9999, 12, 31, 0, 0, 0}, 2958465.0},
};

TEST(AutomationDate, KnownDatesBothWays) {
  for (const auto& known : kKnown) {
    double value = 99;
    ASSERT_TRUE(toAutomationDate(known.fields, value)) << known.value;
    EXPECT_DOUBLE_EQ(known.value, value);
    CalendarFields back;
    ASSERT_TRUE(fromAutomationDate(known.value, back)) << known.value;
    EXPECT_EQ(known.fields, back) << known.value;
  }
}

TEST(AutomationDate, EverySecondOfADayRoundTrips) {
  // Steps of 7 share no factor with 60, so all second values turn up without trying all 86400.
  for (int s = 0; s < 86400; s += 7) {
    const CalendarFields fields{2024, 2, 29, s / 3600, s / 60 % 60, s % 60};
    double value;
    ASSERT_TRUE(toAutomationDate(fields, value));
    CalendarFields back;
    ASSERT_TRUE(fromAutomationDate(value, back));
    ASSERT_EQ(fields, back) << s;
  }
}

TEST(AutomationDate, RejectsFieldsThatNameNoTime) {
  const CalendarFields kBad[] = {
      {1900, 2, 29, 0, 0, 0}, {2023, 2, 29, 0, 0, 0},   {2026, 4, 31, 0, 0, 0},
      {2026, 13, 1, 0, 0, 0}, {2026, 0, 1, 0, 0, 0},    {2026, 1, 0, 0, 0, 0},
      {2026, 1, 1, 24, 0, 0}, {2026, 1, 1, 0, 60, 0},   {2026, 1, 1, 0, 0, 60},
      {2026, 1, 1, -1, 0, 0}, {99, 12, 31, 23, 59, 59}, {10000, 1, 1, 0, 0, 0},
  };
  for (const auto& f : kBad) {
    double value = 7.0;
    EXPECT_FALSE(toAutomationDate(f, value)) << f.year << "-" << f.month << "-" << f.day;
    EXPECT_EQ(7.0, value);
  }
}

TEST(AutomationDate, ReadingRoundsToTheNearestSecond) {
  const double second = 1.0 / 86400;
  CalendarFields f;
  ASSERT_TRUE(fromAutomationDate(46378.0 + 0.4 * second, f));
  EXPECT_EQ((CalendarFields{2026, 12, 22, 0, 0, 0}), f);
  ASSERT_TRUE(fromAutomationDate(46378.0 + 0.6 * second, f));
  EXPECT_EQ((CalendarFields{2026, 12, 22, 0, 0, 1}), f);
  // Half a second before midnight carries into the next day, also before 1899-12-30.
  ASSERT_TRUE(fromAutomationDate(46378.0 - 0.4 * second, f));
  EXPECT_EQ((CalendarFields{2026, 12, 22, 0, 0, 0}), f);
  // This is -2 plus 0.4 of a second: day -1 at 23:59:59.6, which rounds up to day 0.
  ASSERT_TRUE(fromAutomationDate(-1.0 - (1.0 - 0.4 * second), f));
  EXPECT_EQ((CalendarFields{1899, 12, 30, 0, 0, 0}), f);
}

TEST(AutomationDate, ReadingRejectsValuesOutsideTheYears) {
  // 2958465.99999999 lies on the last valid day but within a millisecond of midnight, so rounding
  // would carry it into the year 10000.
  const double kBad[] = {2958466.0,
                         2958465.99999999,
                         -657435.0,
                         1e300,
                         -1e300,
                         std::numeric_limits<double>::quiet_NaN(),
                         std::numeric_limits<double>::infinity()};
  for (double v : kBad) {
    CalendarFields f{1, 2, 3, 4, 5, 6};
    EXPECT_FALSE(fromAutomationDate(v, f)) << v;
    EXPECT_EQ((CalendarFields{1, 2, 3, 4, 5, 6}), f);
  }
  CalendarFields f;
  // Day -657434 is the first valid one; 0.999 of a day is 86313.6 seconds, rounded to 86314, or
  // 23:58:34.
  EXPECT_TRUE(fromAutomationDate(-657434.999, f));
  EXPECT_EQ((CalendarFields{100, 1, 1, 23, 58, 34}), f);
}

}  // namespace
