// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// OLE Automation dates: days since 1899-12-30 00:00 as a double, the fraction being the time of
// day. Before 1899-12-30 the whole part counts days backwards while the fraction still counts the
// time forwards from midnight (-1.25 is 1899-12-29 06:00). Years 100 to 9999; no milliseconds.
#include "Platform/clock/CalendarFields.h"

namespace wallclock {

// False when the fields name no existing date in years 100 to 9999 or no time of day 00:00:00 to
// 23:59:59; value is then left unchanged.
bool toAutomationDate(const CalendarFields& fields, double& value);

// Rounds to the nearest second. False for a value outside the years 100 to 9999 (or not a number);
// fields is then left unchanged.
bool fromAutomationDate(double value, CalendarFields& fields);

// Whether year/month/day names a real day of the proleptic Gregorian calendar.
bool isCalendarDate(int year, int month, int day);

}  // namespace wallclock
