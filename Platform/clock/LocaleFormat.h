// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Date and time texts in the user's default locale: the LC_TIME category as the environment sets it
// (LC_ALL, then LC_TIME, then LANG), read afresh on every call; the "C" locale when the named one
// is not installed.
#include <string>

#include "Platform/clock/CalendarFields.h"

namespace wallclock {

// The locale's short date (strftime's %x), e.g. "12/22/26" in the C locale, "22.12.2026" in German.
// False, and out empty, when the fields are no valid date and time.
bool formatShortDate(const CalendarFields& fields, std::u16string& out);

// The locale's time of day without seconds: its time format (strftime's %X, 12-hour forms included)
// with the seconds field and the separator that joins it to the minutes left out, e.g. "14:05" in
// the C locale, "02:05 PM" for a 12-hour locale. False, and out empty, for invalid fields.
bool formatTimeOfDay(const CalendarFields& fields, std::u16string& out);

// The rule formatTimeOfDay applies to the locale's time format: "%H:%M:%S" gives "%H:%M",
// "%I:%M:%S %p" gives "%I:%M %p", "%Hh%Mm%Ss" gives "%Hh%Mm".
std::wstring timeFormatWithoutSeconds(std::wstring fmt);

}  // namespace wallclock
