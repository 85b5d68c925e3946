// SPDX-License-Identifier: GPL-3.0-or-later
#include "Service/ServiceDate.h"

#include <chrono>
#include <cstdio>
#include <ctime>

namespace quorbit::service {

std::string serviceDate(int64_t secondsSince1970) {
  // Fixed English names: the answer never depends on the server's locale.
  static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::time_t t = static_cast<std::time_t>(secondsSince1970);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buffer[40];
  // tm_wday counts from Sunday as 0, tm_mon from January as 0 and tm_year from 1900, so 0 seconds
  // gives "Thu Jan 01 00:00:00 +0000 1970".
  std::snprintf(buffer, sizeof buffer, "%s %s %02d %02d:%02d:%02d +0000 %04d", days[tm.tm_wday],
                months[tm.tm_mon], tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_year + 1900);
  return buffer;
}

int64_t nowSeconds() {
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}  // namespace quorbit::service
