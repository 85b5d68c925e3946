// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A calendar date and time of day, to the second, in whichever zone the caller says.

namespace wallclock {

struct CalendarFields {
  int year = 0;
  int month = 0;  // 1 to 12
  int day = 0;    // 1 to 31
  int hour = 0;   // 0 to 23
  int minute = 0;
  int second = 0;

  bool operator==(const CalendarFields&) const = default;
};

}  // namespace wallclock
