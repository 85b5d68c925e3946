// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/clock/AutomationDate.h"

#include <cmath>
#include <cstdint>

namespace wallclock {
namespace {

constexpr int kMinYear = 100;
constexpr int kMaxYear = 9999;
constexpr std::int64_t kSecondsPerDay = 86400;

// Days from 1970-01-01 to the given proleptic Gregorian date (Howard Hinnant's algorithm).
std::int64_t daysFromCivil(std::int64_t y, int m, int d) {
  // January and February count as months of the previous year, which puts the leap day at the
  // year's end: 1970-01-01 gives y 1969, doy 306, doe 135080 and the result 0.
  y -= m <= 2;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void civilFromDays(std::int64_t z, int& year, int& month, int& day) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

const std::int64_t kEpochDays = daysFromCivil(1899, 12, 30);

int daysInMonth(int year, int month) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

bool isCalendarDate(int year, int month, int day) {
  return year >= kMinYear && year <= kMaxYear && month >= 1 && month <= 12 && day >= 1 &&
         day <= daysInMonth(year, month);
}

bool toAutomationDate(const CalendarFields& f, double& value) {
  if (!isCalendarDate(f.year, f.month, f.day)) return false;
  if (f.hour < 0 || f.hour > 23 || f.minute < 0 || f.minute > 59 || f.second < 0 || f.second > 59) {
    return false;
  }
  const double days = static_cast<double>(daysFromCivil(f.year, f.month, f.day) - kEpochDays);
  const double time =
      (f.hour * 3600 + f.minute * 60 + f.second) / static_cast<double>(kSecondsPerDay);
  value = days >= 0 ? days + time : days - time;
  return true;
}

bool fromAutomationDate(double value, CalendarFields& fields) {
  // One day below 100-01-01, exclusive, because times on that first day lie below its whole
  // number.
  static const double kMin = static_cast<double>(daysFromCivil(kMinYear, 1, 1) - kEpochDays) - 1.0;
  static const double kMax = static_cast<double>(daysFromCivil(kMaxYear + 1, 1, 1) - kEpochDays);
  // Written as a negated range test so that NaN, which fails both comparisons, is refused before
  // the cast to an integer.
  if (!(value > kMin && value < kMax)) return false;
  const double whole = std::trunc(value);
  std::int64_t days = static_cast<std::int64_t>(whole) + kEpochDays;
  std::int64_t seconds = std::llround(std::fabs(value - whole) * kSecondsPerDay);
  if (seconds >= kSecondsPerDay) {  // rounded up to the next midnight
    seconds -= kSecondsPerDay;
    ++days;
  }
  CalendarFields f;
  civilFromDays(days, f.year, f.month, f.day);
  // Rounding can carry the last half second of 9999-12-31 into year 10000.
  if (f.year > kMaxYear) return false;
  f.hour = static_cast<int>(seconds / 3600);
  f.minute = static_cast<int>(seconds / 60 % 60);
  f.second = static_cast<int>(seconds % 60);
  fields = f;
  return true;
}

}  // namespace wallclock
