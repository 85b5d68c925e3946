// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The message for a request that failed: what the server said when it answered with a refusal of
// its own, otherwise the general failure (a connection problem). Read right after the failed call,
// on the thread that made it.
#include <optional>
#include <string>

#include "Shared/http/ServerRefusal.h"

// The refusal of the library's last write entry on this thread; none when the server said nothing.
std::optional<ServerRefusal> libraryRefusal();
// "The server said: ..." for a refusal; the string fallbackId without one.
std::u16string refusalText(const std::optional<ServerRefusal>& refusal, int fallbackId);
