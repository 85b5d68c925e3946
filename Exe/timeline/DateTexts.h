// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The display texts of an entry's creation time. They never fail: a text that cannot be made is
// empty.
#include <string>
#include <vector>

#include "Exe/timeline/DateTime.h"

// The local date in the user's short date format; with withTime 1 followed by one space and the
// time of day without seconds. Empty when createdAt is invalid or cannot be formatted.
std::u16string dateText(const DateTime& createdAt, int withTime);

// How long ago createdAt was, against the local clock: whole hours up to 23, else whole minutes,
// else whole seconds (resource strings 155, 156, 157). Empty for a day or more, for the future and
// for less than half a second.
std::u16string ageText(const DateTime& createdAt);
// The longest ages ageText gives, one of each unit with a two-digit count, for a layout that
// makes room for any age.
std::vector<std::u16string> longestAgeTexts();

// The local time of day, without seconds, of a moment given in UTC (such as a store's last
// fetch). Empty when it is invalid or cannot be converted.
std::u16string localTimeOfDayText(const DateTime& utc);
