// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether the signed-in account's server takes photo uploads itself (GNU social's
// "statusnet/media/upload"), so that an attached photo goes there instead of to the separate photo
// service. The program learns it at sign-in from the server's configuration and keeps it as a
// REG_DWORD named by the user name under "<settings key>\ServerUploads"; the library reads it when
// it uploads. Without a stored value the separate photo service is used.
#include <string_view>

#include "Platform/base/Result.h"

bool ReadServerUploads(std::u16string_view userName);
// E_INVALIDARG without a user name.
HRESULT StoreServerUploads(std::u16string_view userName, bool serverUploads);
