// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a background check found, as the body of the new-items notification: one line for each
// kind that had news ("New mentions: 2"), nothing for those without.
#include <cstdint>
#include <string>

struct NewItemCounts {
  std::int32_t statuses = 0;
  std::int32_t mentions = 0;
  std::int32_t messages = 0;
  std::int32_t followers = 0;

  std::int32_t total() const { return statuses + mentions + messages + followers; }
};

std::u16string NewItemsText(const NewItemCounts& counts);
