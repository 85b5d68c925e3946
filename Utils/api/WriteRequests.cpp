// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utils/api/WriteRequests.h"

#include <charconv>
#include <memory>
#include <optional>
#include <string>

#include "Platform/base/Text.h"
#include "Shared/http/ServerRefusal.h"
#include "Shared/service/ServiceEndpoints.h"
#include "Utils/api/NoThrow.h"

namespace api {
namespace {

constexpr std::u16string_view kPost = u"POST";
constexpr std::u16string_view kDelete = u"DELETE";

std::u16string component(std::u16string_view value) { return AddressText(EncodeComponent(value)); }

std::u16string_view createOrDestroy(bool create) { return create ? u"create" : u"destroy"; }

// Status 200 is the only success; the transport reads the status and closes both handles.
HRESULT send(HttpTransport& transport, std::u16string_view address, std::u16string_view verb) {
  return transport.request(address, verb, true, true, true, nullptr, nullptr);
}

// The same request as send(), for the few callers that must tell one failing status from
// another: servers of other interfaces answer some requests differently. outStatus holds the
// reply's status ("404"), empty when no reply came.
HRESULT sendForStatus(HttpTransport& transport, std::u16string_view address,
                      std::u16string_view verb, std::u16string& outStatus) {
  outStatus.clear();
  std::unique_ptr<http::Connection> connection;
  std::unique_ptr<http::Request> request;
  const HRESULT hr = transport.request(address, verb, true, false, false, &connection, &request);
  if (FAILED(hr)) return hr;
  if (FAILED(request->send(HttpTransport::kFormHeader)) || FAILED(request->statusCode(outStatus))) {
    outStatus.clear();
    return E_FAIL;
  }
  if (outStatus == u"200") return S_OK;
  server_refusal::note(*request, outStatus);
  return outStatus == u"401" ? E_ACCESSDENIED : E_UNEXPECTED;
}

// Whether a failed follow or unfollow may still have left the friendship as wanted: servers refuse
// a repeat in their own ways (GNU social: 403 for a follow it holds, 500 "Not subscribed!" for an
// unfollow of someone not followed), and an answer lost on the way may follow a change that was
// made. Only refused credentials, or a request that never went out, say nothing of the friendship.
bool mayHoldAnyway(HRESULT result) {
  return FAILED(result) && result != E_ACCESSDENIED && result != E_INVALIDARG;
}

HRESULT encodeText(OptionalText text, std::size_t maxUnits, std::u16string& encoded) {
  if (text->empty() || (maxUnits > 0 && text->size() > maxUnits)) return E_FAIL;
  return UrlEncode(text, &encoded);
}

enum class Base { Service, VersionedApi };

// A request whose path is filled with one id, appended to the service base address or the
// versioned API address.
HRESULT sendIdRequest(HttpTransport& transport, Base base, std::u16string_view pathFormat,
                      std::u16string_view verb, OptionalText id) {
  if (!id) return E_INVALIDARG;
  const auto endpoints = currentEndpoints();
  std::u16string address = base == Base::Service ? endpoints->service : endpoints->versionedApi;
  address += text::formatted(pathFormat, {component(*id)});
  return send(transport, address, verb);
}

// base followed by the path filled with one id.
std::u16string idAddress(std::u16string base, std::u16string_view pathFormat,
                         std::u16string_view id) {
  return base + text::formatted(pathFormat, {component(id)});
}

// Whether the signed-in user's friendship with other is the one wanted (following or not), as
// the friendship test on the service base answers it; false when the test itself fails.
bool friendshipIs(HttpTransport& transport, std::u16string_view service, std::u16string_view other,
                  bool following) {
  const std::optional<std::u16string> self = transport.userName();
  if (!self) return false;
  const std::u16string address =
      std::u16string(service) + text::formatted(u"friendships/exists.xml?user_a=%s&user_b=%s",
                                                {component(*self), component(other)});
  std::u16string answer;
  if (FAILED(transport.getToString(address, answer, true))) return false;
  return text::contains(answer, u"true") == following;
}

}  // namespace

std::u16string PositionText(double degrees) {
  // Room for the longest fixed-notation double: 309 integer digits, sign, point and six decimals.
  char digits[330];
  const auto [end, error] =
      std::to_chars(digits, digits + sizeof digits, degrees, std::chars_format::fixed, 6);
  if (error != std::errc()) return u"0.000000";
  return text::fromLatin1(std::string_view(digits, end - digits));
}

HRESULT PostStatus(HttpTransport& transport, OptionalText text, OptionalText replyId,
                   bool withPosition, double latitude, double longitude, std::size_t maxUnits) {
  return noThrow([&] {
    if (!text) return E_INVALIDARG;
    std::u16string encoded;
    HRESULT hr = encodeText(text, maxUnits, encoded);
    if (FAILED(hr)) return hr;
    std::u16string address = currentEndpoints()->service;
    address +=
        text::formatted(u"statuses/update.xml?source=quorbit&status=%s&in_reply_to_status_id=%s",
                        {encoded, replyId ? component(*replyId) : std::u16string()});
    if (withPosition) {
      address +=
          text::formatted(u"&lat=%s&long=%s", {PositionText(latitude), PositionText(longitude)});
    }
    return send(transport, address, kPost);
  });
}

HRESULT SendDirectMessage(HttpTransport& transport, OptionalText recipient, OptionalText text,
                          std::size_t maxUnits) {
  return noThrow([&] {
    if (!recipient || !text) return E_INVALIDARG;
    std::u16string encoded;
    HRESULT hr = encodeText(text, maxUnits, encoded);
    if (FAILED(hr)) return hr;
    std::u16string address = currentEndpoints()->service;
    address += text::formatted(u"direct_messages/new.xml?user=%s&text=%s",
                               {component(*recipient), encoded});
    return send(transport, address, kPost);
  });
}

HRESULT SetFriendshipRequest(HttpTransport& transport, OptionalText other, bool follow) {
  return noThrow([&] {
    if (!other) return E_INVALIDARG;
    const auto endpoints = currentEndpoints();
    const std::u16string address =
        endpoints->service +
        text::formatted(u"friendships/%s.xml?id=%s", {createOrDestroy(follow), component(*other)});
    const HRESULT hr = send(transport, address, kPost);
    const std::optional<ServerRefusal> refusal = server_refusal::last();
    if (mayHoldAnyway(hr) && friendshipIs(transport, endpoints->service, *other, follow)) {
      return S_OK;
    }
    server_refusal::restore(refusal);  // the test's own request cleared it
    return hr;
  });
}

HRESULT SetFavoriteRequest(HttpTransport& transport, OptionalText statusId, bool mark) {
  return noThrow([&] {
    if (!statusId) return E_INVALIDARG;
    std::u16string address = currentEndpoints()->service;
    address +=
        text::formatted(u"favorites/%s/%s.xml", {createOrDestroy(mark), component(*statusId)});
    return send(transport, address, kPost);
  });
}

HRESULT DestroyStatusRequest(HttpTransport& transport, OptionalText statusId) {
  return noThrow([&] {
    return sendIdRequest(transport, Base::Service, u"statuses/destroy/%s.xml", kDelete, statusId);
  });
}

HRESULT DestroyDirectMessageRequest(HttpTransport& transport, OptionalText messageId) {
  return noThrow([&] {
    if (!messageId) return E_INVALIDARG;
    std::u16string status;
    const HRESULT hr = sendForStatus(
        transport,
        idAddress(currentEndpoints()->service, u"direct_messages/destroy/%s.xml", *messageId),
        kDelete, status);
    // A server without this request at all: the caller can say so instead of a general failure.
    return status == u"404" ? E_NOTIMPL : hr;
  });
}

HRESULT RetweetRequest(HttpTransport& transport, OptionalText statusId) {
  return noThrow([&] {
    if (!statusId) return E_INVALIDARG;
    const auto endpoints = currentEndpoints();
    std::u16string status;
    const HRESULT hr = sendForStatus(
        transport, idAddress(endpoints->versionedApi, u"1/statuses/retweet/%s.xml", *statusId),
        kPost, status);
    if (status != u"404") return hr;
    // Servers without the versioned interface serve the retweet beside the other writes.
    return send(transport, idAddress(endpoints->service, u"statuses/retweet/%s.xml", *statusId),
                kPost);
  });
}

}  // namespace api
