#pragma once
// The notification service: plays a named notification event (a sound, a vibration) and reports
// whether the desktop took it. The events are this system's own names; what each one does on the
// desktop is the table in Notification.cpp.
#include <string_view>

#include "Platform/base/Result.h"

namespace device {

// S_OK when the event was handed to the desktop; E_INVALIDARG for a name that is no known event;
// E_FAIL when the desktop has no notification tool or the tool failed; another spawn error as a
// code.
HRESULT playNotification(std::u16string_view eventName);

// Tests and desktops without a notification daemon: every playNotification goes to player instead
// (null restores the desktop one).
using NotificationPlayer = HRESULT (*)(std::u16string_view eventName);
void setNotificationPlayer(NotificationPlayer player);

}  // namespace device
