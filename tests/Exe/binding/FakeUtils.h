// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A stand-in for libutils.so that serves every bound ordinal except 12 (the alert) and records each
// call, so the binding's lookups and argument passing can be watched from the test.
#include <cstdint>

extern "C" {

struct FakeCall {
  std::int32_t ordinal;
  std::int32_t argumentCount;
  std::uintptr_t arguments[8];
};

// Each fake entry returns this success code plus its ordinal.
#define FAKE_UTILS_RESULT_BASE 0x10000

using FakeLookupsFn = std::int32_t (*)(std::int32_t ordinal);  // "FakeLookups"
using FakeServeAlertFn = void (*)(std::int32_t serve);         // "FakeServeAlert"
using FakeLastCallFn = FakeCall (*)();                         // "FakeLastCall"
}
