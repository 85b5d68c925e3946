// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Change notifications on single registry values, as the state-store notifications of the phone
// platform give them: a watcher names a value and a condition, and its callback runs each time the
// value changes so that the condition holds for the new contents.
//
// Changes are noticed when this process commits a write (the callback then runs on the writing
// thread, after the write's lock has been released) and when pollWatchers() runs, which also sees
// writes of other processes. A callback must not block for long; it may read or write the registry.
#include <cstdint>
#include <functional>
#include <string_view>

#include "Platform/registry/RegistryTypes.h"

namespace registry {

// Comparison types with the platform's numbers. Numbers compare as unsigned 32-bit values after the
// mask (0 means all bits); strings compare by UTF-16 units. A missing value meets only AnyChange.
enum class Compare : std::uint32_t {
  AnyChange = 0,
  Equal = 1,
  NotEqual = 2,
  Greater = 3,
  GreaterOrEqual = 4,
  Less = 5,
  LessOrEqual = 6,
};

struct WatchCondition {
  Compare compare = Compare::AnyChange;
  std::uint32_t mask = 0;
  RawValue target;  // the value compared with; its type decides between number and string
};

using WatchHandle = std::uint64_t;  // 0 is no watcher

// Starts watching; the current contents count as seen, so only later changes are reported.
HRESULT watchValue(Root root, std::u16string_view keyPath, std::u16string_view valueName,
                   const WatchCondition& condition, std::function<void()> callback,
                   WatchHandle& handle);
// Stops a watcher; its callback is not started again once this returns (one already running on
// another thread may still finish).
HRESULT closeWatch(WatchHandle handle);
// Reads every watched value and reports those that changed.
void pollWatchers();

// Condition helpers.
WatchCondition anyChange();
WatchCondition stringGreaterThan(std::u16string_view target);

namespace detail {
// Called by the store after a committed write of this process.
void valuesChanged();
}  // namespace detail

}  // namespace registry
