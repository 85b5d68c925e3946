// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One call of every wrapper of the binding, with distinct arguments, so a test can run them all and
// check what reached the library.
#include <cstdint>
#include <functional>
#include <vector>

#include "Platform/base/Result.h"

namespace binding_test {

struct WrapperCall {
  const char* name;
  std::int32_t ordinal;
  std::function<HRESULT()> call;
  std::vector<std::uintptr_t> arguments;  // as the entry should receive them
};

std::vector<WrapperCall> allWrapperCalls();

}  // namespace binding_test
