// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The service's creation-time text ("Www Mmm dd hh:mm:ss +zzzz yyyy", always read as UTC) turned
// into a local DateTime.
#include "Exe/timeline/DateTime.h"

// text: NUL-terminated, nullable. Success stores a valid local time in createdAt; any failure
// leaves createdAt unchanged and returns E_FAIL (null text: E_INVALIDARG).
HRESULT parseServiceDate(const char16_t* text, DateTime& createdAt);
