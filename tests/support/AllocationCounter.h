// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Replaces the global operator new of a test program that links this library: while counting is
// on, allocations are counted, and the one numbered failAt (from 1) throws std::bad_alloc, so that
// a test can make each allocation of an operation fail in turn.
namespace testing_support {

void startCountingAllocations(long failAt = 0);
// Stops counting; the number of allocations made since the start.
long stopCountingAllocations();

}  // namespace testing_support
