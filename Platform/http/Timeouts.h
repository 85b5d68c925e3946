#pragma once
// Limits that keep an unreachable or silent server from holding a request forever.
#include <chrono>

namespace http {

struct Timeouts {
  // Establishing the connection (TCP and, for https, TLS).
  std::chrono::milliseconds connect{30000};
  // A request that receives nothing for this long ends in a failure: a server that accepts the
  // connection and never answers, or stops in the middle of a body.
  std::chrono::seconds stall{30};
};

}  // namespace http
