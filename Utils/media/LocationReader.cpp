// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utils/media/LocationReader.h"

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <system_error>

#include "Platform/device/SystemError.h"

namespace media {

namespace {
constexpr int kWaitTimeout = 258;  // the platform's error number for a wait that ran out
}

// What the worker thread, the device's callbacks and the reader share for one reading. It lives
// as long as any of them holds it, so a worker that outlives Stop (a callback that does not
// return) or a device report arriving during Stop never touches a reader that has moved on.
struct LocationReader::Worker {
  std::mutex mutex;
  std::condition_variable signalled;
  std::condition_variable ended;
  // Auto-reset signals: each is cleared by the wait that sees it.
  bool position = false;
  bool state = false;
  bool stop = false;
  bool lost = false;
  bool finished = false;
  device::GpsPosition latestPosition;
  device::GpsDeviceState latestState;
  LocationListener* listener;
  std::chrono::milliseconds idleLimit;

  Worker(LocationListener* l, std::chrono::milliseconds limit) : listener(l), idleLimit(limit) {}

  void raise(bool Worker::*flag) {
    std::lock_guard<std::mutex> guard(mutex);
    this->*flag = true;
    signalled.notify_all();
  }

  device::GpsCallbacks callbacks(const std::shared_ptr<Worker>& self) {
    return {[self](const device::GpsPosition& p) {
              {
                std::lock_guard<std::mutex> guard(self->mutex);
                self->latestPosition = p;
              }
              self->raise(&Worker::position);
            },
            [self](const device::GpsDeviceState& s) {
              {
                std::lock_guard<std::mutex> guard(self->mutex);
                self->latestState = s;
              }
              self->raise(&Worker::state);
            },
            [self] { self->raise(&Worker::lost); }};
  }

  void run() {
    loop();
    std::lock_guard<std::mutex> guard(mutex);
    finished = true;
    ended.notify_all();
  }

  // A stop seen together with a report wins, so that no callback follows Stop.
  void loop() {
    for (;;) {
      std::unique_lock<std::mutex> lock(mutex);
      bool woken =
          signalled.wait_for(lock, idleLimit, [this] { return position || state || stop || lost; });
      if (stop) return;
      if (!woken || lost) {
        lock.unlock();
        listener->OnFailure(true);
        return;
      }
      if (position) {
        position = false;
        device::GpsPosition copy = latestPosition;
        lock.unlock();
        if (listener->OnPosition(copy) == 1) return;
      } else {
        state = false;
        device::GpsDeviceState copy = latestState;
        lock.unlock();
        listener->OnDeviceState(copy);
      }
    }
  }

  bool waitEnded(std::chrono::milliseconds limit) {
    std::unique_lock<std::mutex> lock(mutex);
    return ended.wait_for(lock, limit, [this] { return finished; });
  }
};

LocationReader::LocationReader(device::GpsSource source, std::chrono::milliseconds idleLimit)
    : source_(std::move(source)), idleLimit_(idleLimit) {}

LocationReader::~LocationReader() {
  if (isOpen()) Stop();
}

HRESULT LocationReader::Start(LocationListener* listener) {
  if (!listener) return E_INVALIDARG;
  if (device_ || listener_) return E_UNEXPECTED;
  listener_ = listener;
  auto worker = std::make_shared<Worker>(listener, idleLimit_);
  try {
    thread_ = std::thread([worker] { worker->run(); });
  } catch (const std::system_error& e) {
    listener_ = nullptr;
    return device::errorCode(e.code().value());
  }
  threadId_ = thread_.get_id();
  worker_ = worker;
  HRESULT hr = device::GpsReader::open(source_, worker->callbacks(worker), device_);
  if (FAILED(hr)) {
    worker->raise(&Worker::stop);
    thread_.join();
    worker_.reset();
    threadId_ = {};
    listener_ = nullptr;
  }
  return hr;
}

HRESULT LocationReader::Stop() {
  if (!device_) return E_UNEXPECTED;
  HRESULT hr = S_OK;
  worker_->raise(&Worker::stop);
  if (std::this_thread::get_id() == threadId_) {
    thread_.detach();  // a callback stops its own reading; the worker ends when it returns
  } else if (worker_->waitEnded(kStopWait)) {
    thread_.join();
  } else {
    hr = device::errorCode(kWaitTimeout);
    thread_.detach();  // it ends by itself once its callback returns
  }
  worker_.reset();
  threadId_ = {};
  listener_ = nullptr;
  HRESULT closed = device_->close();
  device_.reset();
  return SUCCEEDED(hr) && FAILED(closed) ? closed : hr;
}

LocationReader& locationReader() {
  static LocationReader reader;
  return reader;
}

}  // namespace media
