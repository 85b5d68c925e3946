// SPDX-License-Identifier: GPL-3.0-or-later
// Calendar fields as the C library's broken-down time and back (Platform/clock/CalendarTm.h).
#include <gtest/gtest.h>
#include <time.h>

#include "EnvironmentScope.h"
#include "Platform/clock/CalendarTm.h"

namespace {

using wallclock::CalendarFields;

TEST(CalendarTmTest, FieldsAsTmAndBack) {
  struct Case {
    CalendarFields fields;
    int tmYear, tmMonth;
    time_t utcSeconds;  // what timegm makes of the tm
  };
  const Case cases[] = {
      {{1970, 1, 1, 0, 0, 0}, 70, 0, 0},
      {{1969, 12, 31, 23, 59, 59}, 69, 11, -1},
      {{2000, 2, 29, 12, 34, 56}, 100, 1, 951827696},
      {{2026, 12, 31, 23, 59, 59}, 126, 11, 1798761599},
      {{2038, 1, 19, 3, 14, 8}, 138, 0, 2147483648},  // past 32-bit seconds
      {{1900, 1, 1, 0, 0, 0}, 0, 0, -2208988800},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields.year);
    tm t = wallclock::tmOf(c.fields);
    EXPECT_EQ(t.tm_year, c.tmYear);
    EXPECT_EQ(t.tm_mon, c.tmMonth);
    EXPECT_EQ(t.tm_mday, c.fields.day);
    EXPECT_EQ(t.tm_hour, c.fields.hour);
    EXPECT_EQ(t.tm_min, c.fields.minute);
    EXPECT_EQ(t.tm_sec, c.fields.second);
    // Left for timegm or mktime: the weekday, the day of the year and daylight saving.
    EXPECT_EQ(t.tm_wday, 0);
    EXPECT_EQ(t.tm_yday, 0);
    EXPECT_EQ(t.tm_isdst, -1);
    EXPECT_EQ(wallclock::fieldsOf(t), c.fields);
    EXPECT_EQ(timegm(&t), c.utcSeconds);
    EXPECT_EQ(wallclock::fieldsOf(t), c.fields);  // a valid time is not moved
  }
}

// Nothing is checked or normalised on the way: a day the month does not have stays as it is until
// the C library moves it.
TEST(CalendarTmTest, LeavesNormalisingToTheLibrary) {
  tm t = wallclock::tmOf({2026, 2, 30, 24, 0, 0});
  EXPECT_EQ(t.tm_mon, 1);
  EXPECT_EQ(t.tm_mday, 30);
  EXPECT_EQ(t.tm_hour, 24);
  timegm(&t);
  EXPECT_EQ(wallclock::fieldsOf(t), (CalendarFields{2026, 3, 3, 0, 0, 0}));
}

// mktime works daylight saving out for the moment itself, in summer as in winter.
TEST(CalendarTmTest, MktimeFindsDaylightSaving) {
  EnvironmentScope tz("TZ", "Europe/Berlin");
  tm summer = wallclock::tmOf({2026, 7, 1, 12, 0, 0});
  EXPECT_EQ(mktime(&summer), 1782900000);  // 10:00 UTC
  EXPECT_EQ(summer.tm_isdst, 1);
  tm winter = wallclock::tmOf({2026, 1, 15, 12, 0, 0});
  EXPECT_EQ(mktime(&winter), 1768474800);  // 11:00 UTC
  EXPECT_EQ(winter.tm_isdst, 0);
}

}  // namespace
