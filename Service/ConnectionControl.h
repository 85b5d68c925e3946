#pragma once

#include <httplib.h>

#include <atomic>
#include <cstdint>
#include <string>

namespace quorbit::service {

// The server's worker pool, counting every accepted TCP connection as it is handed over; the count
// shows whether clients reuse their connections.
class CountingTaskQueue : public httplib::TaskQueue {
 public:
  CountingTaskQueue(size_t threads, std::atomic<int64_t>& accepted);
  void enqueue(std::function<void()> fn) override;
  void shutdown() override;

 private:
  httplib::ThreadPool pool_;
  std::atomic<int64_t>& accepted_;
};

// Closes the connection a request came on without any answer. The server library does not hand
// the socket to handlers, so it is found among the process's sockets by its two end points.
bool dropConnection(const httplib::Request& request);

}  // namespace quorbit::service
