// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Service/Pictures.h"
#include "Service/RouteTable.h"

namespace quorbit::service {

// Where a multipart request's own Content-Type is kept (see ServiceServer).
inline constexpr const char* kOriginalContentType = "X-Quorbit-Original-Content-Type";

// The photo service (upload, photo pages, thumb and full images) and the profile images.
void addMediaRoutes(RouteTable& routes, Pictures& pictures);

}  // namespace quorbit::service
