// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Points every outside address of the system at one server: the read and write interfaces at its
// root and the other services under their usual paths below it. Stored for later runs.
#include <string_view>

#include "Platform/base/Result.h"

// base: an absolute http or https address; a missing final "/" is added. E_INVALIDARG when the
// address is not of that form, E_FAIL when the store fails; nothing is stored then.
HRESULT StoreServiceAddress(std::u16string_view base);
