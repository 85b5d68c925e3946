// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Service/RouteTable.h"

namespace quorbit::service {

// The small outside services: geocoding and static maps, the link shortener and its short links,
// the mobile web proxy and the large profile image redirect.
void addOutsideRoutes(RouteTable& routes);

}  // namespace quorbit::service
