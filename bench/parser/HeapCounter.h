// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Counts the bytes the whole process holds on the C heap (C++ allocations and expat's included),
// with the peak since the last reset. Only this benchmark replaces the allocator.
#include <cstddef>

namespace heap {

std::size_t inUse();
std::size_t peak();
// Makes the peak the current use.
void resetPeak();

}  // namespace heap
