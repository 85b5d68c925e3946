// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Service/RouteTable.h"

namespace quorbit::service {

// Entries per page of a cursored friends or followers list.
inline constexpr int kUserPageSize = 10;
// Cursors are offsets into the list above this base, so that they look like the service's own
// 64-bit cursors; -1 asks for the first page and 0 means that no page follows.
inline constexpr int64_t kCursorBase = 1344705575776646000;
// Entries per page of a numbered list (the other server's form).
inline constexpr int kNumberedPageSize = 100;

// The timelines, users, friendship test and friends and followers pages.
void addReadRoutes(RouteTable& routes);

}  // namespace quorbit::service
