// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utils/api/TransportSession.h"

#include "Shared/service/ServiceEndpoints.h"
#include "Utils/api/EntryArguments.h"

namespace api {

HRESULT TransportSession::signIn(const char16_t* userName, const char16_t* password) {
  refreshEndpoints();
  return transport_.setCredentials(textArgument(userName), textArgument(password));
}

}  // namespace api
