// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An automation date: days since 30 December 1899 00:00, the fraction being the time of day, with a
// valid flag. Once stored in a record it is always in the device's local time.
#include <cstdint>

#include "Platform/base/Result.h"
#include "Platform/clock/CalendarFields.h"

struct DateTime {
  double value = 0.0;
  std::int32_t status = 1;  // 0 valid, 1 invalid

  bool valid() const { return status == 0; }
};

using CalendarFields = wallclock::CalendarFields;

// Valid when the fields name an existing date in the years 100 to 9999 and a time of day from
// 00:00:00 to 23:59:59; otherwise value 0 with status invalid.
DateTime dateTimeFromFields(int year, int month, int day, int hour, int minute, int second);
DateTime dateTimeFromFields(const CalendarFields& fields);

// False when date is invalid or its value lies outside the years 100 to 9999; fields unchanged
// then.
bool dateTimeToFields(const DateTime& date, CalendarFields& fields);

// The system clock (behind the test seam of Platform/clock), to the second.
DateTime dateTimeNowUtc();
DateTime dateTimeNowLocal();

// The difference of two dates in days; invalid when its magnitude exceeds the range two automation
// dates can span.
struct DateTimeSpan {
  double days = 0.0;
  std::int32_t status = 0;  // 0 valid, 1 invalid

  bool valid() const { return status == 0; }
  // The span in whole seconds, rounded half away from zero.
  std::int64_t totalSeconds() const;
};

// later - earlier; the operands' statuses are not consulted.
DateTimeSpan operator-(const DateTime& later, const DateTime& earlier);
