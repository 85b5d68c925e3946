// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <httplib.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <set>

namespace quorbit::service {

// The HTTP server with the service's own connection loop. The library parses and routes each
// request; the loop around it belongs to the service, so that it can
// - count the TCP connections it accepts (clients are expected to reuse theirs),
// - end a connection without any answer (the "drop" fault),
// - end idle keep-alive connections at once when it stops, and
// - take request targets whose link parameter carries a query of its own ("?q=http://a/b?c=d"),
//   which the library's request-line parser refuses: every "?" after the first is sent on as
//   "%3F", so the parameter decodes to the link as written,
// - answer a request line beyond the library's limit with 414, header lines or a head beyond
//   theirs with 431, and a head that has not come whole 10 seconds after its first byte (or
//   stops for 5 seconds) with 408 (a request with its body has 60 seconds), instead of ending the
//   connection without a word or leaving a worker to a client that trickles its bytes.
class LoopbackServer : public httplib::Server {
 public:
  LoopbackServer();

  int64_t acceptedConnections() const { return accepted_.load(); }
  void resetConnectionCount() { accepted_.store(0); }
  // After binding: lets the listening socket queue up to 1024 connections that wait to be
  // accepted, instead of the library's 5, so that a burst of clients is not refused.
  bool raiseBacklog();
  // Stops accepting and ends every open connection.
  void shutdown();
  bool stopping() const { return stopping_.load(); }

  // Ends the connection of the request being handled on this thread; its answer never goes out.
  static void dropCurrentConnection();

 private:
  bool process_and_close_socket(socket_t sock) override;
  bool waitForRequest(socket_t sock);

  std::atomic<int64_t> accepted_{0};
  std::atomic<bool> stopping_{false};
  std::mutex socketsMutex_;
  std::set<socket_t> sockets_;
};

}  // namespace quorbit::service
