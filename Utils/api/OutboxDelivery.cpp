// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utils/api/OutboxDelivery.h"

#include "Platform/base/Text.h"
#include "Platform/res/Resources.h"
#include "Platform/xml/ElementText.h"
#include "Shared/http/Reachability.h"
#include "Shared/http/ServerRefusal.h"
#include "Shared/service/ServiceEndpoints.h"
#include "Shared/settings/TextLimit.h"
#include "Utils/api/EntryArguments.h"
#include "Utils/api/TransportSession.h"
#include "Utils/api/WriteRequests.h"

namespace api {
namespace {

// Shown in the outbox for a refusal the server gave no words for.
constexpr int kGeneralFailure = 226;
constexpr int kSignInRefused = 1020;

std::u16string_view trimmed(std::u16string_view text) {
  const auto isSpace = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

bool sameName(std::u16string_view a, std::u16string_view b) {
  const auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c; };
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::u16string checkAddress(const outbox::QueuedPost& post) {
  std::u16string address = currentEndpoints()->service;
  address += post.kind == outbox::PostKind::Message ? u"direct_messages/sent.xml?count="
                                                    : u"statuses/user_timeline.xml?count=";
  const int count = post.sinceId.empty() ? kDuplicateCheckFallbackCount : kDuplicateCheckCount;
  address += text::formatted(u"%d", {count});
  if (!post.sinceId.empty()) {
    address += u"&since_id=";
    AppendComponent(address, post.sinceId);
  }
  return address;
}

// S_OK with found set when the check could be made; S_FALSE when the server could not be
// reached; the refusal otherwise.
HRESULT alreadyThere(HttpTransport& transport, const outbox::QueuedPost& post, bool& found) {
  found = false;
  std::u16string answer;
  const HRESULT hr = transport.getToString(checkAddress(post), answer, true);
  if (FAILED(hr)) return reachability::lastUnreachable() ? S_FALSE : hr;
  // The body came one character per byte.
  found = AnswerHoldsPost(text::toLatin1(answer), post);
  return S_OK;
}

HRESULT sendPost(HttpTransport& transport, const outbox::QueuedPost& post, std::size_t maxUnits) {
  if (post.kind == outbox::PostKind::Message) {
    return SendDirectMessage(transport, post.recipient, post.text, maxUnits);
  }
  return PostStatus(transport, post.text,
                    post.replyId.empty() ? OptionalText() : OptionalText(post.replyId),
                    post.withPosition, post.latitude, post.longitude, maxUnits);
}

}  // namespace

bool AnswerHoldsPost(std::string_view answer, const outbox::QueuedPost& post) {
  const bool message = post.kind == outbox::PostKind::Message;
  // Both the 2010 interface and GNU social name the list of messages "direct-messages".
  const std::u16string_view root = message ? u"direct-messages" : u"statuses";
  const std::u16string_view item = message ? u"direct_message" : u"status";
  const auto texts = sax::ElementTextsAt(answer, {root, item, u"text"});
  if (!texts) return false;
  std::vector<std::u16string> recipients;
  if (message) {
    auto names = sax::ElementTextsAt(answer, {root, item, u"recipient_screen_name"});
    // Without one recipient per message the pairs cannot be trusted.
    if (!names || names->size() != texts->size()) return false;
    recipients = std::move(*names);
  }
  const std::u16string_view wanted = trimmed(post.text);
  for (std::size_t i = 0; i < texts->size(); ++i) {
    if (trimmed((*texts)[i]) != wanted) continue;
    if (!message || sameName(trimmed(recipients[i]), post.recipient)) return true;
  }
  return false;
}

HRESULT DeliverPost(HttpTransport& transport, const outbox::QueuedPost& post,
                    std::size_t maxUnits) {
  bool found = false;
  HRESULT hr = alreadyThere(transport, post, found);
  if (hr != S_OK) return hr;
  if (found) return S_OK;
  hr = sendPost(transport, post, maxUnits);
  if (FAILED(hr) && reachability::lastUnreachable()) return S_FALSE;
  return hr;
}

HRESULT DeliverQueuedPost(const char16_t* userName, const char16_t* password,
                          const char16_t* postName) {
  if (!userName || !password || !postName) return E_INVALIDARG;
  const outbox::OutboxStore store = outbox::OutboxStore::BesideSettings();
  std::optional<outbox::QueuedPost> post = store.Load(text::toUtf8(postName));
  TransportSession session;
  server_refusal::clear();
  if (!post || post->account != userName) return E_INVALIDARG;
  HRESULT hr = session.signIn(userName, password);
  if (FAILED(hr)) return hr;
  // A post is only ever sent to the server it was written for.
  if (post->service != currentEndpoints()->service) return E_INVALIDARG;
  const int limit = ReadTextLimit(userName);
  hr = DeliverPost(session.transport(), *post, static_cast<std::size_t>(limit));
  if (hr == S_OK) {
    store.Remove(post->name);
  } else if (FAILED(hr)) {
    const std::optional<ServerRefusal> refusal = server_refusal::last();
    post->refusal = refusal      ? refusal->text
                    : hr == E_ACCESSDENIED ? std::u16string(res::string(kSignInRefused))
                                           : std::u16string(res::string(kGeneralFailure));
    store.Replace(*post);
    server_refusal::restore(refusal);
  }
  return hr;
}

}  // namespace api
