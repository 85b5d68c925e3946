// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Names from the service (screen names) become parts of file names in the cache folder. A name
// that could reach outside the folder, or make a name the file system cannot hold, is refused:
// empty, any "/" or "\", a "..", NUL or another control character. Every real screen name passes.
#include <string_view>

bool isSafeFileNamePart(std::u16string_view name);
