// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads the device's position for one listener at a time. Start opens the GPS device and a worker
// thread that waits for its reports and hands each to the listener; Stop ends both. The worker
// also ends by itself when the listener returns 1 from OnPosition, when the device is lost, or
// after idleLimit without any report (then with OnFailure(true)); the reader stays open until Stop
// either way. Stop may be called from inside a listener callback.
//
// Only the listener that started the reader starts and stops it, so the fields have no lock.
#include <chrono>
#include <memory>
#include <thread>

#include "Platform/base/Result.h"
#include "Platform/device/GpsReader.h"
#include "Utils/media/LocationListener.h"

namespace media {

class LocationReader {
 public:
  static constexpr std::chrono::milliseconds kIdleLimit{300000};
  static constexpr std::chrono::milliseconds kStopWait{5000};

  explicit LocationReader(device::GpsSource source = device::GpsSource::fromEnvironment(),
                          std::chrono::milliseconds idleLimit = kIdleLimit);
  ~LocationReader();
  LocationReader(const LocationReader&) = delete;
  LocationReader& operator=(const LocationReader&) = delete;

  // E_INVALIDARG without a listener; E_UNEXPECTED while open; otherwise S_OK or the device's
  // error, with everything undone.
  HRESULT Start(LocationListener* listener);
  // E_UNEXPECTED when not open; S_OK, a code for a worker that did not end within kStopWait, or
  // the device's error on closing.
  HRESULT Stop();

  bool isOpen() const { return device_ != nullptr; }

 private:
  struct Worker;

  device::GpsSource source_;
  std::chrono::milliseconds idleLimit_;
  std::unique_ptr<device::GpsReader> device_;
  std::shared_ptr<Worker> worker_;
  std::thread thread_;
  std::thread::id threadId_;
  LocationListener* listener_ = nullptr;
};

// The library's one reader, made on first use and kept until the library unloads.
LocationReader& locationReader();

}  // namespace media
