// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The requests that change state on the service. Each is one request with all its parameters in
// the address's query and an empty body, sent with the credentials already set on the transport;
// a reply with status 200 is the only success and its body is never read. Any thread: they touch
// no window, so the caller on the user-interface thread shows the wait cursor while one runs.
//
// Results: S_OK for status 200, E_ACCESSDENIED for 401, E_UNEXPECTED for any other status, E_FAIL
// when the exchange failed; E_INVALIDARG for a missing argument, before any request; for a status
// or a direct message, E_FAIL when its text is empty or longer than its limit (maxUnits, by default
// kMaxTextUnits; 0: none), the account's text limit where the caller knows it.
//
// Free texts are sent through UrlEncode. Screen names and ids go through EncodeComponent, so a
// valid name or id is sent as given and no value can reach another parameter or path segment.
#include <cstddef>

#include "Shared/http/HttpTransport.h"
#include "Shared/service/UrlEncode.h"

namespace api {

// The longest status or direct message of a server that tells no other limit, in UTF-16 units.
inline constexpr std::size_t kMaxTextUnits = 140;

// A status, in reply to replyId when given; with withPosition the latitude and longitude (degrees)
// follow as "&lat=...&long=..." in fixed notation with six decimals.
HRESULT PostStatus(HttpTransport& transport, OptionalText text, OptionalText replyId,
                   bool withPosition, double latitude, double longitude,
                   std::size_t maxUnits = kMaxTextUnits);
HRESULT SendDirectMessage(HttpTransport& transport, OptionalText recipient, OptionalText text,
                          std::size_t maxUnits = kMaxTextUnits);
// Follows (follow true) or unfollows the user with the screen name other. Any failure but refused
// credentials (a refusal of any other status, or no answer) is followed by one friendship test on
// the service base: when the friendship is already as wanted (a follow the server holds, an
// unfollow of someone not followed, a change made and still refused as a repeat), the result is
// S_OK; otherwise the first failure stays, with what the server said about it.
HRESULT SetFriendshipRequest(HttpTransport& transport, OptionalText other, bool follow);
// Marks (mark true) or unmarks the status as a favorite.
HRESULT SetFavoriteRequest(HttpTransport& transport, OptionalText statusId, bool mark);
HRESULT DestroyStatusRequest(HttpTransport& transport, OptionalText statusId);
// E_NOTIMPL when the server answers 404: it has no such request (the message may be there).
HRESULT DestroyDirectMessageRequest(HttpTransport& transport, OptionalText messageId);
// The service-side retweet, on the versioned API address. When that answers 404, the request goes
// once more to "statuses/retweet/ID.xml" on the service base, where servers without the versioned
// interface serve it, and that answer decides.
HRESULT RetweetRequest(HttpTransport& transport, OptionalText statusId);

// A position value as the requests send it: fixed notation, six decimals, "." as the decimal
// point whatever the locale.
std::u16string PositionText(double degrees);

}  // namespace api
