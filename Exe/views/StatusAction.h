// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the user chose in the status view, carried out by the timeline list.
#include <cstdint>

enum class StatusAction : std::int32_t {
  None = 0,
  Reply = 1,
  Retweet = 2,
  DirectMessage = 3,
  Deleted = 4,  // the status was deleted on the service
};
