// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which page of a friends or followers list to ask for. Servers of the 2010 interface page by
// cursor; others ignore the cursor, answer without one and page by number instead.
#include <cstdint>
#include <string>

struct UserPage {
  std::u16string cursor;    // empty: the first page
  std::int32_t number = 0;  // from 2: that page by its number, in place of a cursor

  bool byNumber() const { return number >= 2; }
};
