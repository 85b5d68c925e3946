// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/clock/CalendarTm.h"

namespace wallclock {

tm tmOf(const CalendarFields& fields) {
  tm t{};
  t.tm_year = fields.year - 1900;
  t.tm_mon = fields.month - 1;
  t.tm_mday = fields.day;
  t.tm_hour = fields.hour;
  t.tm_min = fields.minute;
  t.tm_sec = fields.second;
  t.tm_isdst = -1;
  return t;
}

CalendarFields fieldsOf(const tm& t) {
  return {t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec};
}

}  // namespace wallclock
