// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs an operation so that nothing is thrown out of it: a failed allocation becomes
// E_OUTOFMEMORY and any other exception E_FAIL. Every entry of the library runs this way, once,
// where it is exported (api::guarded, in Utils/Exports.cpp), as does every operation its dialogs
// call from worker threads.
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

namespace detail {

template <auto Entry>
struct Guarded;

template <typename... Args, HRESULT (*Entry)(Args...)>
struct Guarded<Entry> {
  static HRESULT call(Args... args) noexcept {
    return noThrow([&] { return Entry(args...); });
  }
};

}  // namespace detail

// The entry Entry with its own signature, never throwing: the one guard of the library's entries.
// The export table serves every entry this way; code inside the library that calls an entry's
// implementation and needs its failures as results calls it this way too.
template <auto Entry>
inline constexpr auto guarded = &detail::Guarded<Entry>::call;

}  // namespace api
