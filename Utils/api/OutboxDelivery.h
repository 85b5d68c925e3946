// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sends one post of the outbox (Shared/outbox/OutboxStore.h) for its account (ordinal 205, with
// the signature of DeliverQueuedPostFn in Shared/UtilsEntries.h). A post waits in the outbox because
// its send got no answer, and a send can be carried out by the server while its answer is lost,
// so before the post goes out again the account's own newest statuses (direct messages: the sent
// ones) since the post's recorded newest id are read: when one of them already has the post's
// text (and recipient), the post is taken as sent and is not posted a second time.
//
// Any thread; it touches no window.
#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

#include "Platform/base/Result.h"
#include "Shared/UtilsEntries.h"
#include "Shared/http/HttpTransport.h"
#include "Shared/outbox/OutboxStore.h"

namespace api {

// The most statuses or messages read for the check.
inline constexpr int kDuplicateCheckCount = 200;
// Read for the check where the newest id before the first send is unknown.
inline constexpr int kDuplicateCheckFallbackCount = 20;

// Whether answer (a statuses or direct_messages document) holds post already: the same text,
// apart from white space at its ends, and for a message the same recipient.
bool AnswerHoldsPost(std::string_view answer, const outbox::QueuedPost& post);

// The check and the send of post on transport, whose credentials are set. S_OK: the post is on
// the server (sent now or found there); S_FALSE: the server could not be reached, for the check
// or the send; otherwise the failure of the request the server refused (what it said is this
// thread's server refusal).
HRESULT DeliverPost(HttpTransport& transport, const outbox::QueuedPost& post,
                    std::size_t maxUnits);

// The entry: signs in as userName, loads the post named postName from the outbox beside the
// settings and delivers it. S_OK removes the post; S_FALSE leaves it waiting; a refusal is written
// into the post (it then waits for the user) and returned. E_INVALIDARG for a name that is no
// post, a post of another account or one written for another service base.
HRESULT DeliverQueuedPost(const char16_t* userName, const char16_t* password,
                          const char16_t* postName);

static_assert(std::is_same_v<decltype(&DeliverQueuedPost), DeliverQueuedPostFn>);

}  // namespace api
