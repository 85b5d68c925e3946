// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "Exe/timeline/DateTime.h"
#include "Platform/clock/SystemClock.h"
#include "tests/Platform/clock/EnvironmentScope.h"

namespace {

constexpr double kSecond = 1.0 / 86400;

TEST(DateTime, DefaultIsInvalidAndDoesNotConvert) {
  const DateTime date;
  EXPECT_FALSE(date.valid());
  EXPECT_EQ(0.0, date.value);
  // Filled with ones to show that a failed conversion writes nothing into the fields.
  CalendarFields f{1, 1, 1, 1, 1, 1};
  EXPECT_FALSE(dateTimeToFields(date, f));
  EXPECT_FALSE(dateTimeToFields(DateTime{1e9, 0}, f));
  EXPECT_EQ((CalendarFields{1, 1, 1, 1, 1, 1}), f);
}

TEST(DateTime, FromFieldsValidOnlyForRealTimes) {
  const DateTime good = dateTimeFromFields(2026, 12, 22, 18, 0, 0);
  EXPECT_TRUE(good.valid());
  // 46378 whole days since 30 December 1899, plus 18/24 of a day for 18:00.
  EXPECT_DOUBLE_EQ(46378.75, good.value);
  CalendarFields f;
  ASSERT_TRUE(dateTimeToFields(good, f));
  EXPECT_EQ((CalendarFields{2026, 12, 22, 18, 0, 0}), f);

  const DateTime bad = dateTimeFromFields(2026, 2, 29, 0, 0, 0);
  EXPECT_FALSE(bad.valid());
  EXPECT_EQ(0.0, bad.value);
  EXPECT_FALSE(dateTimeFromFields(10000, 1, 1, 0, 0, 0).valid());
}

TEST(DateTime, SpanIsInvalidBeyondItsRange) {
  const DateTime zero{0.0, 0};
  // The limits themselves still belong to the range on both sides. A thousandth of a day more does
  // not.
  EXPECT_TRUE((DateTime{3615897.0, 0} - zero).valid());
  EXPECT_TRUE((DateTime{-3615897.0, 0} - zero).valid());
  EXPECT_FALSE((DateTime{3615897.001, 0} - zero).valid());
  EXPECT_FALSE((zero - DateTime{3615897.001, 0}).valid());
  // The operands' own statuses play no part.
  const DateTimeSpan span = DateTime{10.5, 1} - DateTime{10.0, 1};
  EXPECT_TRUE(span.valid());
  EXPECT_DOUBLE_EQ(0.5, span.days);
}

TEST(DateTime, TotalSecondsRoundHalfAwayFromZero) {
  // The negative cases matter because adding one half and cutting off the fraction would turn -1.6
  // into -1 instead of -2.
  const struct {
    double seconds;
    std::int64_t total;
  } kCases[] = {
      {0.0, 0},   {0.4, 0},   {0.6, 1},   {1.4, 1},         {59.6, 60},         {-0.4, 0},
      {-0.6, -1}, {-1.4, -1}, {-1.6, -2}, {86399.7, 86400}, {-86399.7, -86400},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(c.total, (DateTimeSpan{c.seconds * kSecond, 0}).totalSeconds()) << c.seconds;
  }
  EXPECT_EQ(3615897LL * 86400, (DateTimeSpan{3615897.0, 0}).totalSeconds());
  // A day count far beyond 64-bit seconds, on a span with status 1, gives INT64_MAX.
  EXPECT_EQ(INT64_MAX, (DateTimeSpan{1e300, 1}).totalSeconds());
}

TEST(DateTime, NowInUtcAndLocalTime) {
  EnvironmentScope tz("TZ", "Europe/Berlin");
  // At 01:00 UTC on this day Berlin clocks go from 02:00 to 03:00, so local time must already be
  // two hours ahead, not one.
  ASSERT_TRUE(wallclock::setTestNow(CalendarFields{2026, 3, 29, 1, 0, 0}));
  const DateTime utc = dateTimeNowUtc();
  const DateTime local = dateTimeNowLocal();
  wallclock::setTestNow(std::nullopt);
  EXPECT_TRUE(utc.valid());
  EXPECT_DOUBLE_EQ(dateTimeFromFields(2026, 3, 29, 1, 0, 0).value, utc.value);
  EXPECT_DOUBLE_EQ(dateTimeFromFields(2026, 3, 29, 3, 0, 0).value, local.value);
  EXPECT_EQ(2 * 3600, (local - utc).totalSeconds());
}

}  // namespace
