// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/device/GpsReader.h"

#include <fcntl.h>
#include <gps.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "Platform/device/SystemError.h"

namespace device {

namespace {

// How long one wait for the daemon lasts before the stop flag is looked at again; close() also
// wakes the wait at once through the pipe, so this only bounds a lost wake-up.
constexpr int kPollMs = 250;
// One JSON report line of the daemon; longer lines are cut by the library, not by us.
constexpr int kMessageChars = 4096;

void closeFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

struct GpsReader::Session {
  gps_data_t data{};
  bool open = false;
};

GpsSource GpsSource::fromEnvironment() {
  GpsSource source;
  const char* value = std::getenv("QUORBIT_GPSD");
  if (!value || !*value) return source;
  std::string address(value);
  auto colon = address.rfind(':');
  if (colon == std::string::npos) {
    source.host = address;
  } else {
    source.host = address.substr(0, colon);
    source.port = address.substr(colon + 1);
  }
  return source;
}

HRESULT GpsReader::open(const GpsSource& source, GpsCallbacks callbacks,
                        std::unique_ptr<GpsReader>& out) {
  out.reset();
  auto session = std::make_unique<Session>();
  errno = 0;
  if (gps_open(source.host.c_str(), source.port.c_str(), &session->data) != 0) {
    return errorCode(errno);
  }
  session->open = true;
  if (gps_stream(&session->data, WATCH_ENABLE | WATCH_JSON, nullptr) != 0) {
    HRESULT hr = errorCode(errno);
    gps_close(&session->data);
    return hr;
  }
  int flags = ::fcntl(session->data.gps_fd, F_GETFL);
  if (flags < 0 || ::fcntl(session->data.gps_fd, F_SETFL, flags | O_NONBLOCK) != 0) {
    HRESULT hr = errorCode(errno);
    gps_close(&session->data);
    return hr;
  }
  std::unique_ptr<GpsReader> reader(new GpsReader(std::move(session), std::move(callbacks)));
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return errorCode(errno);
  reader->wakeRead_ = fds[0];
  reader->wakeWrite_ = fds[1];
  reader->thread_ = std::thread([r = reader.get()] { r->run(); });
  out = std::move(reader);
  return S_OK;
}

GpsReader::GpsReader(std::unique_ptr<Session> session, GpsCallbacks callbacks)
    : session_(std::move(session)), callbacks_(std::move(callbacks)) {}

GpsReader::~GpsReader() { close(); }

HRESULT GpsReader::close() {
  stopping_.store(true);
  if (wakeWrite_ >= 0) {
    char byte = 1;
    [[maybe_unused]] ssize_t written = ::write(wakeWrite_, &byte, 1);
  }
  if (thread_.joinable()) thread_.join();
  closeFd(wakeRead_);
  closeFd(wakeWrite_);
  HRESULT hr = S_OK;
  if (session_ && session_->open) {
    gps_stream(&session_->data, WATCH_DISABLE, nullptr);
    errno = 0;
    if (gps_close(&session_->data) != 0) hr = errorCode(errno);
    session_->open = false;
  }
  return hr;
}

// The socket does not block, so a report cut in two never holds the thread in the library: a
// read that finds no whole line returns 0, and the next wait is on the socket again.
void GpsReader::run() {
  bool lineMayBeBuffered = false;
  while (!stopping_.load()) {
    if (!(lineMayBeBuffered && gps_waiting(&session_->data, 0)) && !waitReadable()) continue;
    session_->data.set = 0;  // so that the flags afterwards describe this one report
    char message[kMessageChars];
    int read = gps_read(&session_->data, message, sizeof message);
    if (read < 0) {
      if (!stopping_.load() && callbacks_.onLost) callbacks_.onLost();
      return;
    }
    lineMayBeBuffered = read > 0;
    if (read > 0) dispatch();
  }
}

// True when the daemon's socket is readable; false on a time-out or when close() woke the wait.
bool GpsReader::waitReadable() {
  pollfd fds[2] = {{session_->data.gps_fd, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
  int n = ::poll(fds, 2, kPollMs);
  if (n <= 0 || (fds[1].revents & POLLIN)) return false;
  return (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

void GpsReader::dispatch() {
  const gps_data_t& data = session_->data;
  if (data.set & SATELLITE_SET) {
    satellitesUsed_ =
        data.satellites_used > 0 ? static_cast<std::uint32_t>(data.satellites_used) : 0;
  }
  if ((data.set & (DEVICELIST_SET | DEVICE_SET)) && callbacks_.onDeviceState) {
    GpsDeviceState state;
    if (data.set & DEVICELIST_SET) {
      state.deviceCount =
          data.devices.ndevices > 0 ? static_cast<std::uint32_t>(data.devices.ndevices) : 0;
      if (state.deviceCount > 0) {
        state.path = data.devices.list[0].path;
        state.driver = data.devices.list[0].driver;
      }
    } else {
      state.deviceCount = 1;
      state.path = data.dev.path;
      state.driver = data.dev.driver;
    }
    callbacks_.onDeviceState(state);
  }
  if ((data.set & MODE_SET) && callbacks_.onPosition) {
    GpsPosition position;
    position.hasFix = data.fix.mode >= MODE_2D && (data.set & LATLON_SET);
    if (position.hasFix) {
      position.latitude = data.fix.latitude;
      position.longitude = data.fix.longitude;
      position.satellitesUsed = satellitesUsed_;
    }
    callbacks_.onPosition(position);
  }
}

}  // namespace device
