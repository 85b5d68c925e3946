// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The notification service: plays a named notification event (a sound, a vibration) as a desktop
// notification and reports whether the desktop took it. The events are this system's own names;
// what each one looks and sounds like is the table in Notification.cpp.
#include <functional>
#include <string_view>

#include "Platform/base/Result.h"

namespace device {

// S_OK when the desktop's notification server showed the event; E_INVALIDARG for a name that is
// no known event; E_FAIL when there is no session bus or no notification server, or the server
// refused. Nothing is printed on any path.
HRESULT playNotification(std::u16string_view eventName);

// What the next notification says about the news ("2 new mentions"), for a caller that knows it;
// the next playNotification shows it as the body and forgets it. Kept in the state store, so that
// it reaches the notification whichever module shows it. Empty clears it.
HRESULT setNextNotificationBody(std::u16string_view body);

// Called on the user-interface thread when the user clicks a notification of ours, before the
// click brings the program's windows to the front.
void setNotificationClicked(std::function<void()> onClick);

// Tests and desktops without a notification daemon: every playNotification goes to player instead
// (null restores the desktop one).
using NotificationPlayer = HRESULT (*)(std::u16string_view eventName);
void setNotificationPlayer(NotificationPlayer player);

}  // namespace device
