// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Special folders of the user's session, as XDG base directories.
#include <string>
#include <string_view>

#include "Platform/base/Result.h"

namespace shell {

// The application-data folder: $XDG_CACHE_HOME, or ~/.cache when that is unset, empty or not an
// absolute path. Never ends with "/" (unless it is "/"). Empty when no home folder is known. The
// folder is not created.
std::u16string applicationDataFolder();

// Creates the folder and any missing parents, each with mode 0700. S_OK when it exists as a folder
// afterwards (also when it existed before); E_INVALIDARG for an empty path; E_FAIL otherwise.
HRESULT createFolder(std::u16string_view path);

}  // namespace shell
