// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The library's option pages (ordinals 150 to 154), with the signatures of their ordinals' entry
// types in Shared/UtilsEntries.h. The settings pages edit the caller's Settings record in place.
#include <type_traits>

#include "Platform/base/Result.h"
#include "Platform/base/WindowHandle.h"
#include "Shared/UtilsEntries.h"

namespace options {

// Each answers E_INVALIDARG without a record (the cache page: without a folder).
HRESULT EditDisplayOptions(WindowHandle owner, Settings* settings);
HRESULT EditTimelineOptions(WindowHandle owner, Settings* settings);
HRESULT EditRefreshOptions(WindowHandle owner, Settings* settings);
HRESULT EditCacheOptions(WindowHandle owner, const char16_t* cacheFolder);
HRESULT EditRetweetOptions(WindowHandle owner, Settings* settings);

static_assert(std::is_same_v<decltype(&EditDisplayOptions), EditOptionsFn>);
static_assert(std::is_same_v<decltype(&EditTimelineOptions), EditOptionsFn>);
static_assert(std::is_same_v<decltype(&EditRefreshOptions), EditOptionsFn>);
static_assert(std::is_same_v<decltype(&EditCacheOptions), EditCacheOptionsFn>);
static_assert(std::is_same_v<decltype(&EditRetweetOptions), EditOptionsFn>);

}  // namespace options
