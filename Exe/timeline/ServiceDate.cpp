// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/timeline/ServiceDate.h"

#include <string>
#include <string_view>

#include "Platform/clock/SystemClock.h"

namespace {

constexpr size_t kServiceDateLength = 30;

bool twoDigits(std::u16string_view s, size_t at, int& value) {
  const char16_t a = s[at], b = s[at + 1];
  if (a < u'0' || a > u'9' || b < u'0' || b > u'9') return false;
  value = (a - u'0') * 10 + (b - u'0');
  return true;
}

char16_t lowerAscii(char16_t c) { return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c; }

// "Jan" to "Dec" in English, any case; 0 when the text names no month.
int englishMonth(std::u16string_view name) {
  static constexpr std::u16string_view kMonths = u"janfebmaraprmayjunjulaugsepoctnovdec";
  for (int m = 0; m < 12; ++m) {
    bool same = true;
    for (size_t i = 0; i < 3 && same; ++i) same = lowerAscii(name[i]) == kMonths[m * 3 + i];
    if (same) return m + 1;
  }
  return 0;
}

// " Mmm dd yyyy": the English month abbreviation, the two-digit day and the four-digit year.
bool readDate(std::u16string_view s, int& year, int& month, int& day) {
  if (s.size() != 12 || s[0] != u' ' || s[4] != u' ' || s[7] != u' ') return false;
  month = englishMonth(s.substr(1, 3));
  int century, yearInCentury;
  if (month == 0 || !twoDigits(s, 5, day) || !twoDigits(s, 8, century) ||
      !twoDigits(s, 10, yearInCentury)) {
    return false;
  }
  year = century * 100 + yearInCentury;
  return true;
}

// " hh:mm:ss" in 24-hour time; the ranges are checked when the date is built.
bool readTime(std::u16string_view s, int& hour, int& minute, int& second) {
  return s.size() == 9 && s[0] == u' ' && s[3] == u':' && s[6] == u':' && twoDigits(s, 1, hour) &&
         twoDigits(s, 4, minute) && twoDigits(s, 7, second);
}

}  // namespace

HRESULT parseServiceDate(const char16_t* text, DateTime& createdAt) {
  if (!text) return E_INVALIDARG;
  std::u16string s(text);
  if (s.size() != kServiceDateLength) return E_FAIL;

  s.erase(0, 3);   // the weekday
  s.erase(16, 6);  // the space before the offset and the offset, which is never read
  const std::u16string timePart = s.substr(7, 9);
  s.erase(7, 9);

  int year, month, day, hour, minute, second;
  if (!readDate(s, year, month, day) || !readTime(timePart, hour, minute, second)) return E_FAIL;

  CalendarFields local;
  const DateTime utc = dateTimeFromFields(year, month, day, hour, minute, second);
  if (!utc.valid() || !wallclock::utcToLocal({year, month, day, hour, minute, second}, local)) {
    return E_FAIL;
  }
  const DateTime converted = dateTimeFromFields(local);
  if (!converted.valid()) return E_FAIL;
  createdAt = converted;
  return S_OK;
}
