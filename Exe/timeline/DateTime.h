#pragma once
// An automation date: days since 30 December 1899 00:00, the fraction being the time of day, with a
// valid flag. Once stored in a record it is always in the device's local time.
#include <cstdint>

#include "Platform/base/Result.h"

struct DateTime {
  double value = 0.0;
  std::int32_t status = 1;  // 0 valid, 1 invalid

  bool valid() const { return status == 0; }
};
