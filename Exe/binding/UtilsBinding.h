// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's binding of the library utils. The program does not link against the library: the
// first call of a wrapper loads libutils.so from the program's folder and looks the wrapper's entry
// up by ordinal. A library that fails to load is tried again at the next call of any wrapper; an
// entry the loaded library lacks is looked up again at each call of its wrapper; an entry once
// found is kept and never looked up again. The library, once loaded, stays loaded.
//
// There is one wrapper per row of the entry table in Shared/UtilsEntries.h, with the row's name and
// entry type: UtilsBinding::OpenLink(link, throughProxy) calls ordinal 6. Each wrapper takes the
// entry's own arguments, passes them on unchanged and returns the entry's result, or E_FAIL when
// the library or the entry is missing. The wrappers may be called from any thread; two threads
// binding at once store the same values.
//
// The binding sits below the program's views and shell, which both call it; it needs only the
// module loader.
#include <cstddef>
#include <cstdint>

#include "Platform/base/Result.h"
#include "Shared/UtilsEntries.h"

namespace utils_binding {

// The entry of row index of the table, bound first as above; null while the library or the entry
// is missing.
void* boundEntry(std::size_t index);

template <std::size_t Index, typename Fn>
struct Wrapper;

template <std::size_t Index, typename... Args>
struct Wrapper<Index, HRESULT (*)(Args...)> {
  static_assert(Index < kUtilsEntryCount);
  static HRESULT call(Args... args) {
    auto entry = reinterpret_cast<HRESULT (*)(Args...)>(boundEntry(Index));
    return entry ? entry(args...) : E_FAIL;
  }
};

}  // namespace utils_binding

class UtilsBinding {
 public:
  UtilsBinding() = delete;

  // Whether the library is there and serves ordinal, loading it when it is not yet loaded: so that
  // a failed call can tell a missing library from the entry's own failure.
  static bool HasEntry(std::int32_t ordinal);

#define QUORBIT_UTILS_WRAPPER(name, ordinal, type) \
  static constexpr type name = &utils_binding::Wrapper<utilsEntryIndex(ordinal), type>::call;
  QUORBIT_UTILS_ENTRIES(QUORBIT_UTILS_WRAPPER)
#undef QUORBIT_UTILS_WRAPPER
};
