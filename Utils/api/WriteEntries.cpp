// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utils/api/WriteEntries.h"

#include "Shared/http/ServerRefusal.h"
#include "Shared/ui/WaitCursor.h"
#include "Utils/api/BoundedCopy.h"
#include "Utils/api/EntryArguments.h"
#include "Utils/api/TransportSession.h"
#include "Utils/api/WriteRequests.h"

namespace api {
namespace {

// Signs a fresh session in and runs the request on it; the session ends before the result is
// returned, also when something is thrown. The entries are called on the user-interface thread and
// wait for the request, so the wait cursor shows meanwhile.
template <typename Request>
HRESULT withSession(const char16_t* userName, const char16_t* password, Request&& request) {
  const WaitCursor cursor;
  TransportSession session;
  server_refusal::clear();  // a refused sign-in says nothing of the server
  const HRESULT hr = session.signIn(userName, password);
  return FAILED(hr) ? hr : request(session.transport());
}

}  // namespace

HRESULT SetFriendship(const char16_t* userName, const char16_t* password, const char16_t* other,
                      std::int32_t follow) {
  return withSession(userName, password, [&](HttpTransport& transport) {
    return SetFriendshipRequest(transport, textArgument(other), follow != 0);
  });
}

HRESULT SetFavorite(const char16_t* userName, const char16_t* password, const char16_t* statusId,
                    std::int32_t mark) {
  return withSession(userName, password, [&](HttpTransport& transport) {
    return SetFavoriteRequest(transport, textArgument(statusId), mark != 0);
  });
}

HRESULT DestroyStatus(const char16_t* userName, const char16_t* password,
                      const char16_t* statusId) {
  return withSession(userName, password, [&](HttpTransport& transport) {
    return DestroyStatusRequest(transport, textArgument(statusId));
  });
}

HRESULT DestroyDirectMessage(const char16_t* userName, const char16_t* password,
                             const char16_t* messageId) {
  return withSession(userName, password, [&](HttpTransport& transport) {
    return DestroyDirectMessageRequest(transport, textArgument(messageId));
  });
}

HRESULT LastServerError(char16_t* buffer, std::int32_t size) {
  const std::optional<ServerRefusal> refusal = server_refusal::last();
  const HRESULT hr = copyBounded(buffer, size, refusal ? std::u16string_view(refusal->text) : u"");
  return SUCCEEDED(hr) && !refusal ? S_FALSE : hr;
}

}  // namespace api
