// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace quorbit::service {

// The service's date text in UTC, e.g. "Wed Dec 22 01:02:03 +0000 2026".
std::string serviceDate(int64_t secondsSince1970);

// Seconds since 1970, UTC.
int64_t nowSeconds();

}  // namespace quorbit::service
