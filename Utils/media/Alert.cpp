// SPDX-License-Identifier: GPL-3.0-or-later
// The new-items alert: a vibration when the phone is set to vibrate, otherwise the sound. Runs on
// the program's background check worker.
#include "Platform/device/Notification.h"
#include "Platform/device/StateValues.h"
#include "Utils/media/MediaEntries.h"

namespace {

constexpr char16_t kSoundEvent[] = u"QuorbitNotify";
constexpr char16_t kVibrateEvent[] = u"QuorbitNotify_Vibrate";

}  // namespace

HRESULT PlayAlert() {
  std::uint32_t status = 0;
  bool vibrate = SUCCEEDED(device::readPhoneStatus(status)) && device::vibrateSelected(status);
  return device::playNotification(vibrate ? kVibrateEvent : kSoundEvent);
}
