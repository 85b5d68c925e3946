// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

#include "Service/ConnectionLoop.h"
#include "Service/AnswerCache.h"
#include "Service/FaultTable.h"
#include "Service/Pictures.h"
#include "Service/ServiceOptions.h"
#include "Service/Store.h"

namespace quorbit::service {

// The local service: binds to 127.0.0.1, opens (and when new, seeds) its database and answers
// every request form of the client on the outside addresses' default paths.
class ServiceServer {
 public:
  ServiceServer();
  ~ServiceServer();
  ServiceServer(const ServiceServer&) = delete;
  ServiceServer& operator=(const ServiceServer&) = delete;

  // Binds, opens the database and installs the faults of the options.
  bool start(const ServiceOptions& options, std::string& error);
  int port() const { return port_; }
  // "http://127.0.0.1:PORT/": the address every link the service hands out starts with.
  const std::string& base() const { return base_; }

  // Serves until stop() is called from another thread.
  bool run();
  void stop();

  FaultTable& faults() { return faults_; }
  int64_t acceptedConnections() const { return server_.acceptedConnections(); }

 private:
  void addRoutes();
  void addControlRoutes();

  LoopbackServer server_;
  Store store_;
  FaultTable faults_;
  AnswerCache answers_;
  Pictures pictures_;
  std::string base_;
  int port_ = 0;
  Dialect dialect_ = Dialect::Twitter2010;
  int textLimit_ = 140;
};

}  // namespace quorbit::service
