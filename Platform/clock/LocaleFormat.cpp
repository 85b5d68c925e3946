// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/clock/LocaleFormat.h"

#include <langinfo.h>
#include <locale.h>
#include <time.h>
#include <wchar.h>

#include <string>

#include "Platform/clock/AutomationDate.h"
#include "Platform/clock/CalendarTm.h"

namespace wallclock {
namespace {

constexpr size_t kMaxText = 256;  // far beyond any locale's date or time text

// The user's LC_TIME locale, freed when it goes out of scope.
class UserTimeLocale {
 public:
  UserTimeLocale() {
    locale_ = newlocale(LC_TIME_MASK, "", nullptr);
    if (!locale_) locale_ = newlocale(LC_TIME_MASK, "C", nullptr);
  }
  ~UserTimeLocale() {
    if (locale_) freelocale(locale_);
  }
  UserTimeLocale(const UserTimeLocale&) = delete;
  UserTimeLocale& operator=(const UserTimeLocale&) = delete;

  locale_t get() const { return locale_; }
  // The locale's wide strftime format for a langinfo item, or an empty one.
  std::wstring format(nl_item item) const {
    const auto* wide = reinterpret_cast<const wchar_t*>(nl_langinfo_l(item, locale_));
    return wide ? std::wstring(wide) : std::wstring();
  }

 private:
  locale_t locale_ = nullptr;
};

bool toTm(const CalendarFields& f, tm& t) {
  double unused;
  if (!toAutomationDate(f, unused)) return false;
  t = tmOf(f);
  timegm(&t);  // fills the weekday and day of the year that some formats print
  return true;
}

void appendWide(std::u16string& out, const wchar_t* s, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    const char32_t cp = static_cast<char32_t>(s[i]);
    if (cp < 0x10000) {
      out.push_back(static_cast<char16_t>(cp));
    } else {
      out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
    }
  }
}

bool formatWith(const UserTimeLocale& locale, const std::wstring& fmt, const tm& t,
                std::u16string& out) {
  out.clear();
  if (!locale.get() || fmt.empty()) return false;
  wchar_t buffer[kMaxText];
  const size_t n = wcsftime_l(buffer, kMaxText, fmt.c_str(), &t, locale.get());
  if (n == 0) return false;
  appendWide(out, buffer, n);
  return true;
}

// The replacement of a composite conversion that hides a seconds field ("%T", "%r", "%X"); empty
// for any other conversion, and for one whose replacement would expand again without end.
std::wstring expansionOf(const UserTimeLocale& locale, wchar_t conversion) {
  std::wstring with;
  if (conversion == L'T') with = L"%H:%M:%S";
  if (conversion == L'r') with = locale.format(_NL_WT_FMT_AMPM);
  if (conversion == L'X') with = locale.format(_NL_WT_FMT);
  if (with.find(L"%X") != std::wstring::npos || with.find(L"%r") != std::wstring::npos) return {};
  return with;
}

std::wstring expandTimeFormat(const UserTimeLocale& locale, std::wstring fmt) {
  size_t i = 0;
  while (i + 1 < fmt.size()) {
    if (fmt[i] != L'%') {
      ++i;
      continue;
    }
    const std::wstring with = expansionOf(locale, fmt[i + 1]);
    if (with.empty()) {
      i += 2;  // a plain conversion or an escaped "%%"
    } else {
      fmt.replace(i, 2, with);  // read again from i: the replacement may hold "%T"
    }
  }
  return fmt;
}

}  // namespace

std::wstring timeFormatWithoutSeconds(std::wstring fmt) {
  const size_t at = fmt.find(L"%S");
  if (at == std::wstring::npos) return fmt;
  size_t begin = at;
  size_t end = at + 2;
  while (end < fmt.size() && fmt[end] != L' ' && fmt[end] != L'%') ++end;
  if (end > at + 2) {
    // A unit follows the seconds ("%S초", "%Ss"): the unit goes with them, and the space before.
    while (begin > 0 && fmt[begin - 1] == L' ') --begin;
  } else {
    // A separator joins them to the previous field ("%M:%S"): the separator goes with them.
    end = at + 2;
    while (begin > 0 && fmt[begin - 1] != L' ' && !(begin >= 2 && fmt[begin - 2] == L'%')) --begin;
  }
  fmt.erase(begin, end - begin);
  return fmt;
}

bool formatShortDate(const CalendarFields& fields, std::u16string& out) {
  out.clear();
  tm t;
  if (!toTm(fields, t)) return false;
  const UserTimeLocale locale;
  return formatWith(locale, L"%x", t, out);
}

bool formatTimeOfDay(const CalendarFields& fields, std::u16string& out) {
  out.clear();
  tm t;
  if (!toTm(fields, t)) return false;
  const UserTimeLocale locale;
  std::wstring fmt = timeFormatWithoutSeconds(expandTimeFormat(locale, locale.format(_NL_WT_FMT)));
  if (fmt.empty()) fmt = L"%H:%M";
  return formatWith(locale, fmt, t, out);
}

}  // namespace wallclock
