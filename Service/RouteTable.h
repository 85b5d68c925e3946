// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>

#include "Service/AnswerCache.h"
#include "Service/ConnectionLoop.h"
#include "Service/Exchange.h"
#include "Service/FaultTable.h"
#include "Service/ServiceOptions.h"
#include "Service/Store.h"

namespace quorbit::service {

// Registers the service's routes on the server, each one behind the fault injection of its path.
class RouteTable {
 public:
  using Handler = std::function<void(Exchange&)>;

  RouteTable(LoopbackServer& server, Store& store, FaultTable& faults, AnswerCache& answers,
             const std::string& base, Dialect dialect = Dialect::Twitter2010,
             int textLimit = 140);

  Dialect dialect() const { return dialect_; }
  // The characters a status or direct message may have; 0: no limit.
  int textLimit() const { return textLimit_; }
  // The pattern of a REST path; the 2010 interface also answers it under the versioned prefix
  // "1/", which the other server has not.
  std::string api(const std::string& path) const;

  void get(const std::string& pattern, Handler handler);
  // A GET whose successful answers depend only on the request and the data: kept in the answer
  // cache until the next write. Faults still apply to every request.
  void read(const std::string& pattern, Handler handler);
  void post(const std::string& pattern, Handler handler);
  void del(const std::string& pattern, Handler handler);
  // POST does the work; GET is answered with the service's "requires a POST" error.
  void write(const std::string& pattern, Handler handler);
  // POST and DELETE both do the work (the service accepted either for its destroy requests).
  void destroy(const std::string& pattern, Handler handler);

 private:
  httplib::Server::Handler wrap(Handler handler, bool cached = false);

  LoopbackServer& server_;
  Store& store_;
  FaultTable& faults_;
  AnswerCache& answers_;
  const std::string& base_;
  const Dialect dialect_;
  const int textLimit_;
};

}  // namespace quorbit::service
