#pragma once
// Runs an operation so that nothing is thrown out of it: a failed allocation becomes
// E_OUTOFMEMORY and any other exception E_FAIL. Every entry of the library and every operation its
// dialogs call from worker threads runs this way.
#include <new>
#include <utility>

#include "Platform/base/Result.h"

namespace api {

template <typename Body>
HRESULT noThrow(Body&& body) noexcept {
  try {
    return std::forward<Body>(body)();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_FAIL;
  }
}

}  // namespace api
