// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "Exe/timeline/ServiceDate.h"
#include "tests/Platform/clock/EnvironmentScope.h"

namespace {

// A date that does not convert is recorded as a failure of the calling test, which then goes on
// with the unconverted fields.
CalendarFields fieldsOf(const DateTime& date) {
  CalendarFields f;
  EXPECT_TRUE(dateTimeToFields(date, f));
  return f;
}

struct Reading {
  const char16_t* text;
  const char* zone;
  CalendarFields local;
};

TEST(ServiceDate, ReadsUtcIntoLocalTime) {
  // Berlin is one hour ahead of UTC in January and two in July. On 25 October the local clock
  // falls back at 01:00 UTC, so one second after 02:59:59 it reads 02:00:00.
  const Reading kCases[] = {
      {u"Tue Dec 22 01:48:19 +0000 2026", "UTC", {2026, 12, 22, 1, 48, 19}},
      // The offset is never read: the time is UTC whatever it says.
      {u"Tue Dec 22 01:48:19 +0530 2026", "UTC", {2026, 12, 22, 1, 48, 19}},
      {u"Tue Dec 22 01:48:19 -1200 2026", "UTC", {2026, 12, 22, 1, 48, 19}},
      {u"Thu Jan 01 00:00:00 +0000 2009", "UTC", {2009, 1, 1, 0, 0, 0}},
      {u"Sun Feb 29 23:59:59 +0000 2004", "UTC", {2004, 2, 29, 23, 59, 59}},
      {u"Mon Jan 15 12:00:00 +0000 2026", "Europe/Berlin", {2026, 1, 15, 13, 0, 0}},
      {u"Wed Jul 15 12:00:00 +0000 2026", "Europe/Berlin", {2026, 7, 15, 14, 0, 0}},
      // At the daylight-saving changes the rules of that very second apply.
      {u"Sun Mar 29 00:59:59 +0000 2026", "Europe/Berlin", {2026, 3, 29, 1, 59, 59}},
      {u"Sun Mar 29 01:00:00 +0000 2026", "Europe/Berlin", {2026, 3, 29, 3, 0, 0}},
      {u"Sun Oct 25 00:59:59 +0000 2026", "Europe/Berlin", {2026, 10, 25, 2, 59, 59}},
      {u"Sun Oct 25 01:00:00 +0000 2026", "Europe/Berlin", {2026, 10, 25, 2, 0, 0}},
      {u"Thu Dec 31 23:30:00 +0000 2026", "Europe/Berlin", {2027, 1, 1, 0, 30, 0}},
  };
  for (const auto& c : kCases) {
    // The zone holds for one pass of the loop, so each reading is parsed and converted in its own
    // zone.
    EnvironmentScope tz("TZ", c.zone);
    DateTime date;
    ASSERT_EQ(S_OK, parseServiceDate(c.text, date)) << c.zone;
    EXPECT_TRUE(date.valid());
    EXPECT_EQ(c.local, fieldsOf(date)) << c.zone;
  }
}

TEST(ServiceDate, EveryEnglishMonth) {
  EnvironmentScope tz("TZ", "UTC");
  const char16_t* kMonths[] = {u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                               u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};
  for (int m = 0; m < 12; ++m) {
    // "Xxx" holds the place of the month, three characters at index 4. The weekday stays "Mon" for
    // all twelve dates, although the fifth is not always a Monday, so the parse must not depend on
    // it.
    std::u16string text = u"Mon Xxx 05 10:20:30 +0000 2020";
    text.replace(4, 3, kMonths[m]);
    DateTime date;
    ASSERT_EQ(S_OK, parseServiceDate(text.c_str(), date)) << m;
    EXPECT_EQ((CalendarFields{2020, m + 1, 5, 10, 20, 30}), fieldsOf(date));
  }
}

TEST(ServiceDate, MalformedTextFailsAndLeavesTheDate) {
  const char16_t* kBad[] = {
      u"",
      u"Tue Dec 22 01:48:19 +0000 202",    // 29 characters
      u"Tue Dec 22 01:48:19 +0000 20266",  // 31 characters
      u"Tue Dec 22 01:48:19 +0000 20x6",   // letters where the year's digits belong
      u"Tue Dec 2x 01:48:19 +0000 2026",
      u"Tue Dec 22 01:4x:19 +0000 2026",
      u"Tue Dex 22 01:48:19 +0000 2026",
      u"Tue Dec 22 01-48-19 +0000 2026",
      u"Tue Dec 22T01:48:19 +0000 2026",
      u"Tue Dec 22 24:00:00 +0000 2026",
      u"Tue Dec 22 23:60:00 +0000 2026",
      u"Tue Dec 22 23:00:60 +0000 2026",
      u"Tue Feb 30 12:00:00 +0000 2026",
      u"Tue Dec 00 12:00:00 +0000 2026",
      u"Tue Dec 22 12:00:00 +0000 0099",  // before the years an automation date holds
      u"Fri Dec 31 23:30:00 +0000 9999",  // fine in UTC, but local time is in the year 10000
  };
  // Tokyo is nine hours ahead, which turns the last text, 23:30 on 31 December 9999, into 08:30 on
  // 1 January 10000.
  EnvironmentScope tz("TZ", "Asia/Tokyo");
  for (const char16_t* text : kBad) {
    // Starts out valid and with a value of its own, so that a write by a failing parse would show.
    DateTime date{12.5, 0};
    EXPECT_EQ(E_FAIL, parseServiceDate(text, date)) << std::u16string(text).size();
    EXPECT_EQ(12.5, date.value);
    EXPECT_TRUE(date.valid());
  }
  DateTime date;
  // A null text has its own result code, apart from the E_FAIL for malformed text, and leaves the
  // date invalid as it was.
  EXPECT_EQ(E_INVALIDARG, parseServiceDate(nullptr, date));
  EXPECT_FALSE(date.valid());
}

}  // namespace
