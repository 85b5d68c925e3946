// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/timeline/DateTexts.h"

#include <cstdint>

#include "Platform/base/Text.h"
#include "Platform/clock/LocaleFormat.h"
#include "Platform/clock/SystemClock.h"
#include "Platform/res/Resources.h"

namespace {

constexpr int kHoursAgoString = 155;
constexpr int kMinutesAgoString = 156;
constexpr int kSecondsAgoString = 157;
constexpr std::int64_t kMaxHours = 23;

// Rounds towards negative infinity, where plain division rounds towards zero: -30 by 60 gives -1,
// not 0. The divisor must not be zero.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

std::u16string formatAge(int stringId, std::int64_t count) {
  return text::formatted(res::string(stringId), {count});
}

}  // namespace

std::u16string dateText(const DateTime& createdAt, int withTime) {
  CalendarFields fields;
  if (!dateTimeToFields(createdAt, fields)) return {};
  std::u16string date;
  if (!wallclock::formatShortDate(fields, date)) return {};
  if (withTime != 1) return date;
  std::u16string time;
  if (!wallclock::formatTimeOfDay(fields, time)) return {};
  return text::formatted(u"%s %s", {date, time});
}

// The largest unit above zero wins and the remainder is dropped: 7500 seconds make 125 minutes,
// then 2 hours, and the text says 2 hours.
std::u16string ageText(const DateTime& createdAt) {
  const std::int64_t seconds = (dateTimeNowLocal() - createdAt).totalSeconds();
  const std::int64_t minutes = floorDiv(seconds, 60);
  const std::int64_t hours = floorDiv(minutes, 60);
  // From 24 hours on the text is empty here, rather than falling through to a large count of
  // minutes.
  if (hours > 0) return hours <= kMaxHours ? formatAge(kHoursAgoString, hours) : std::u16string();
  if (minutes > 0) return formatAge(kMinutesAgoString, minutes);
  if (seconds > 0) return formatAge(kSecondsAgoString, seconds);
  return {};
}

std::vector<std::u16string> longestAgeTexts() {
  constexpr std::int64_t kLongestMinutesOrSeconds = 59;
  return {formatAge(kHoursAgoString, kMaxHours),
          formatAge(kMinutesAgoString, kLongestMinutesOrSeconds),
          formatAge(kSecondsAgoString, kLongestMinutesOrSeconds)};
}

std::u16string localTimeOfDayText(const DateTime& utc) {
  CalendarFields fields;
  CalendarFields local;
  std::u16string out;
  if (!dateTimeToFields(utc, fields) || !wallclock::utcToLocal(fields, local)) return {};
  return wallclock::formatTimeOfDay(local, out) ? out : std::u16string();
}
