// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Limits that keep an unreachable, silent or trickling server from holding a request forever.
#include <chrono>
#include <cstddef>

namespace http {

struct Timeouts {
  // Establishing the connection (TCP and, for https, TLS).
  std::chrono::milliseconds connect{30000};
  // A request that receives nothing for this long ends in a failure: a server that accepts the
  // connection and never answers, or stops in the middle of a body.
  std::chrono::seconds stall{30};
  // A request whose bytes (both ways) come slower than lowSpeedBytes a second over a whole
  // lowSpeedWindow ends in a failure: a server that trickles a byte now and then never stalls.
  std::size_t lowSpeedBytes{1024};
  std::chrono::seconds lowSpeedWindow{30};
  // A GET or HEAD that has not ended this long after it was sent ends in a failure, however
  // steadily its bytes come.
  std::chrono::seconds readDeadline{300};
};

}  // namespace http
