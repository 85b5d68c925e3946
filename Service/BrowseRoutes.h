// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Service/RouteTable.h"

namespace quorbit::service {

// What GNU social answers beyond the classic timelines: the public and network timelines, tags,
// groups (their timelines, records, members, joining and leaving) and search as JSON. Added in
// the gnusocial dialect only; the 2010 interface has none of these paths (404).
void addBrowseRoutes(RouteTable& routes);

}  // namespace quorbit::service
