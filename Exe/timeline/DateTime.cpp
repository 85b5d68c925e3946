// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/timeline/DateTime.h"

#include <cmath>

#include "Platform/clock/AutomationDate.h"
#include "Platform/clock/SystemClock.h"

namespace {

constexpr double kMaxSpanDays = 3615897.0;
constexpr double kSecondsPerDay = 86400.0;
constexpr double kHalfSecond = 0.5 / kSecondsPerDay;

}  // namespace

DateTime dateTimeFromFields(const CalendarFields& fields) {
  DateTime date;
  // A DateTime starts out invalid, so the status is cleared only after the conversion succeeds.
  if (wallclock::toAutomationDate(fields, date.value)) date.status = 0;
  return date;
}

DateTime dateTimeFromFields(int year, int month, int day, int hour, int minute, int second) {
  return dateTimeFromFields(CalendarFields{year, month, day, hour, minute, second});
}

bool dateTimeToFields(const DateTime& date, CalendarFields& fields) {
  // The status must be checked first: an invalid date usually holds 0, which would read as 30
  // December 1899.
  return date.valid() && wallclock::fromAutomationDate(date.value, fields);
}

DateTime dateTimeNowUtc() { return dateTimeFromFields(wallclock::nowUtc()); }

DateTime dateTimeNowLocal() { return dateTimeFromFields(wallclock::nowLocal()); }

std::int64_t DateTimeSpan::totalSeconds() const {
  // The cast below truncates towards zero, so half a second is added away from zero first: 1.6
  // seconds become 2.1 and then 2, and -1.6 becomes -2.
  const double seconds = (days >= 0 ? days + kHalfSecond : days - kHalfSecond) * kSecondsPerDay;
  // Only an invalid span can leave the 64-bit range; it saturates instead of overflowing.
  if (std::isnan(seconds)) return 0;
  // Converting a double outside the 64-bit range is undefined, so the limit sits slightly below
  // INT64_MAX.
  if (seconds >= 9.2e18) return INT64_MAX;
  if (seconds <= -9.2e18) return INT64_MIN;
  return static_cast<std::int64_t>(seconds);
}

DateTimeSpan operator-(const DateTime& later, const DateTime& earlier) {
  DateTimeSpan span;
  span.days = later.value - earlier.value;
  // Written as a negated comparison so that a NaN difference is marked invalid too.
  if (!(std::fabs(span.days) <= kMaxSpanDays)) span.status = 1;
  return span;
}
