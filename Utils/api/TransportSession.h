// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A transport for one call of an entry: the credentials are set at the start, and the transport is
// shut down (credentials freed, internet handle closed) when the session ends, on every path.
// Signing in also reads the service's addresses afresh (refreshEndpoints): each call of an entry is
// a sign-in of its own, and its requests take their addresses from that one read.
#include "Shared/http/HttpTransport.h"

namespace api {

class TransportSession {
 public:
  TransportSession() = default;
  ~TransportSession() { transport_.shutdown(); }
  TransportSession(const TransportSession&) = delete;
  TransportSession& operator=(const TransportSession&) = delete;

  // The result of setCredentials for both texts (null stands for a missing one).
  HRESULT signIn(const char16_t* userName, const char16_t* password);

  HttpTransport& transport() { return transport_; }

 private:
  HttpTransport transport_;
};

}  // namespace api
