// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Service/RouteTable.h"

namespace quorbit::service {

// The requests that change the database: posting and deleting statuses, retweets, direct
// messages, favorites and follows. Parameters come in the query (or a form body).
void addWriteRoutes(RouteTable& routes);

}  // namespace quorbit::service
