// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Position reports from the GPS daemon (gpsd). open() connects and asks the daemon to stream; a
// thread of the reader's own then delivers every position report (each TPV line, with the
// satellite count of the latest sky view) and every change of the receiver list to the callbacks.
// close() wakes that thread at once, ends and joins it; it must not be called from
// one of the callbacks. When the daemon goes away the thread calls onLost once and ends.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "Platform/base/Result.h"
#include "Platform/device/GpsRecords.h"

namespace device {

struct GpsSource {
  std::string host = "localhost";
  std::string port = "2947";

  // QUORBIT_GPSD="host:port" when set, otherwise the daemon's standard address.
  static GpsSource fromEnvironment();
};

struct GpsCallbacks {
  std::function<void(const GpsPosition&)> onPosition;
  std::function<void(const GpsDeviceState&)> onDeviceState;
  std::function<void()> onLost;
};

class GpsReader {
 public:
  ~GpsReader();
  GpsReader(const GpsReader&) = delete;
  GpsReader& operator=(const GpsReader&) = delete;

  // S_OK with a running reader in out; otherwise the connection's error as a code and out empty.
  static HRESULT open(const GpsSource& source, GpsCallbacks callbacks,
                      std::unique_ptr<GpsReader>& out);

  // Stops streaming and closes the connection; S_OK, or the error of closing the connection.
  HRESULT close();

 private:
  struct Session;
  GpsReader(std::unique_ptr<Session> session, GpsCallbacks callbacks);
  void run();
  bool waitReadable();
  void dispatch();

  std::unique_ptr<Session> session_;
  GpsCallbacks callbacks_;
  std::uint32_t satellitesUsed_ = 0;  // latest sky view, reader thread only
  int wakeRead_ = -1;                 // close() writes to wakeWrite_ to end a wait at once
  int wakeWrite_ = -1;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace device
