// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Calendar fields and the C library's broken-down time (struct tm), for timegm, mktime and the
// strftime family.
#include <time.h>

#include "Platform/clock/CalendarFields.h"

namespace wallclock {

// The date and time of day of fields as a tm (years counted from 1900, months from 0). Nothing is
// checked or normalised: the weekday and the day of the year stay 0 until timegm or mktime fills
// them, and daylight saving is left for mktime to work out (tm_isdst -1; timegm does not read it).
tm tmOf(const CalendarFields& fields);

// The date and time of day of a tm as calendar fields.
CalendarFields fieldsOf(const tm& t);

}  // namespace wallclock
