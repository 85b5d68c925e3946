// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the location reader calls, on its own thread, for the one listener it serves.
#include "Platform/device/GpsRecords.h"

namespace media {

class LocationListener {
 public:
  // A copy of each position report; 1 ends the reading, 0 goes on.
  virtual int OnPosition(const device::GpsPosition& position) = 0;
  // A copy of each receiver state report; the result is ignored.
  virtual int OnDeviceState(const device::GpsDeviceState& state) = 0;
  // The reading failed and has ended; tellUser when the user should get a message.
  virtual void OnFailure(bool tellUser) = 0;

 protected:
  ~LocationListener() = default;
};

}  // namespace media
