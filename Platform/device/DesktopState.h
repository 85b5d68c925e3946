// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeps the state store's device values current from the desktop's own services while the program
// runs: the media player's track from the MPRIS player that is playing, the network connection
// count from NetworkManager and the phone's roaming bit from ModemManager's modems. A service that
// is not there leaves its values alone, so they read as before (no track, connected, not roaming).
#include "Platform/base/Result.h"

namespace device {

// Starts listening and brings the values up to date as the services answer. Called on the
// application's thread once the application exists (E_FAIL otherwise); S_OK also when no bus or
// service is there, and calling it again is a no-op.
HRESULT startDesktopState();
// Stops listening; the values keep what they last said.
void stopDesktopState();

}  // namespace device
