// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<bool> counting{false};
std::atomic<long> failingAllocation{0};
std::atomic<long> allocations{0};

}  // namespace

namespace testing_support {

void startCountingAllocations(long failAt) {
  allocations = 0;
  failingAllocation = failAt;
  // Switched on last, so that no allocation is numbered against the previous run's values.
  counting = true;
}

long stopCountingAllocations() {
  counting = false;
  failingAllocation = 0;
  return allocations.load();
}

}  // namespace testing_support

void* operator new(std::size_t size) {
  if (counting.load(std::memory_order_relaxed)) {
    const long number = ++allocations;
    // With failAt 3 the third allocation throws and the fourth succeeds again; 0 never matches, as
    // numbers start at 1.
    if (number == failingAllocation.load(std::memory_order_relaxed)) throw std::bad_alloc();
  }
  // malloc(0) may return null, which would look like exhausted memory.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return operator new(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
