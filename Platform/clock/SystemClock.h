// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The system clock and the C library's time-zone rules (TZ honoured, daylight saving as at the
// moment converted). Safe to call from any thread.
#include <optional>

#include "Platform/clock/CalendarFields.h"

namespace wallclock {

// The current time in UTC and in local time, to the second.
CalendarFields nowUtc();
CalendarFields nowLocal();

// UTC calendar fields to local calendar fields with the zone's rules for that moment. False when
// the fields are no valid date and time or the C library cannot convert them.
bool utcToLocal(const CalendarFields& utc, CalendarFields& local);

// Tests: with a value, both now functions report this UTC instant (converted for nowLocal) until it
// is cleared with std::nullopt. False, and nothing changed, when the fields are no valid UTC time.
bool setTestNow(std::optional<CalendarFields> utc);

}  // namespace wallclock
