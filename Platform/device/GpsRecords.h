// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the GPS reader reports: a position with the count of satellites in its solution, and the
// state of the receiver behind the daemon.
#include <cstdint>
#include <string>

namespace device {

struct GpsPosition {
  // True when the receiver has a two- or three-dimensional fix; latitude and longitude are 0
  // otherwise.
  bool hasFix = false;
  double latitude = 0.0;   // degrees, north positive
  double longitude = 0.0;  // degrees, east positive
  // Satellites used in the solution; 0 without a fix.
  std::uint32_t satellitesUsed = 0;
};

struct GpsDeviceState {
  // Receivers the daemon knows about; 0 when none is attached.
  std::uint32_t deviceCount = 0;
  // The first receiver's device path and driver ("/dev/ttyUSB0", "u-blox"); empty when unknown.
  std::string path;
  std::string driver;
};

}  // namespace device
