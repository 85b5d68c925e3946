// SPDX-License-Identifier: GPL-3.0-or-later
// The read requests of the service client: each composes its address from the API base, a fixed
// path and its query values, and fetches the answer with the signed-in user's credentials.
#include <string>

#include "Exe/net/ServiceClient.h"
#include "Exe/net/SiteConfig.h"
#include "Platform/base/Text.h"
#include "Shared/http/ServerRefusal.h"
#include "Shared/service/UrlEncode.h"

namespace {

constexpr std::u16string_view kFirstCursor = u"-1";
constexpr std::u16string_view kUserFile = u"UserProfile.xml";
// A whole thread comes in one answer; longer threads than this are cut at their newest.
constexpr std::int32_t kThreadCount = 100;

void appendDecimal(std::u16string& out, std::int32_t value) {
  out += text::fromLatin1(std::to_string(value));
}

// The path and query of a timeline after the API base; false for a kind that is no timeline.
bool appendTimelinePath(std::u16string& address, TimelineKind kind, std::int32_t count,
                        std::u16string_view screenName) {
  switch (kind) {
    case TimelineKind::Tweets:
      address += u"statuses/friends_timeline.xml?count=";
      break;
    case TimelineKind::Mentions:
      address += u"statuses/mentions.xml?count=";
      break;
    case TimelineKind::DMReceived:
      address += u"direct_messages.xml?count=";
      break;
    case TimelineKind::DMSent:
      address += u"direct_messages/sent.xml?count=";
      break;
    case TimelineKind::Favorites:
      address += u"favorites.xml";
      return true;
    case TimelineKind::UserTimeline:
      address += u"statuses/user_timeline.xml?count=";
      appendDecimal(address, count);
      address += u"&screen_name=";
      api::AppendComponent(address, screenName);
      return true;
    case TimelineKind::Conversation:  // the key is the thread's conversation id
      address += u"statusnet/conversation/";
      api::AppendComponent(address, screenName);
      address += u".xml?count=";
      appendDecimal(address, kThreadCount);
      return true;
    case TimelineKind::Public:
      address += u"statuses/public_timeline.xml?count=";
      break;
    case TimelineKind::Network:
      address += u"statuses/networkpublic_timeline.xml?count=";
      break;
    case TimelineKind::Tag:
      address += u"statusnet/tags/timeline/";
      api::AppendComponent(address, screenName);
      address += u".xml?count=";
      break;
    case TimelineKind::Group:
      address += u"statusnet/groups/timeline/";
      api::AppendComponent(address, screenName);
      address += u".xml?count=";
      break;
    case TimelineKind::Search:  // JSON: the server has no XML form of it
      address += u"search.json?q=";
      api::AppendComponent(address, screenName);
      address += u"&rpp=";
      break;
    default:
      return false;
  }
  appendDecimal(address, count);
  return true;
}

// Favorites, one user's timeline and a thread are always asked whole.
bool takesSinceId(TimelineKind kind) {
  return kind != TimelineKind::Favorites && kind != TimelineKind::UserTimeline &&
         kind != TimelineKind::Conversation;
}

// One user's timeline pages back too; favorites, a thread and a search (which pages by number) do
// not.
bool takesMaxId(TimelineKind kind) {
  return kind != TimelineKind::Favorites && kind != TimelineKind::Conversation &&
         kind != TimelineKind::Search;
}

// Whether a failed request of a kind a server may lack says that this server lacks it: 404 or
// 501 for the path.
bool kindNotAnswered(TimelineKind kind, HRESULT hr) {
  if (hr != E_UNEXPECTED || !isBrowseKind(kind)) return false;
  const std::optional<std::u16string> status = server_refusal::lastStatus();
  return status == u"404" || status == u"501";
}

}  // namespace

HRESULT ServiceClient::requestTimeline(TimelineKind kind, OptionalText screenName,
                                       OptionalText filePath, OptionalText sinceId) {
  if (!filePath) return E_INVALIDARG;
  if ((kind == TimelineKind::UserTimeline || kind == TimelineKind::Conversation ||
       hasTimelineKey(kind)) &&
      !screenName) {
    return E_INVALIDARG;
  }
  std::u16string address = hooks().apiBase();
  if (!appendTimelinePath(address, kind, hooks().timelineCount(), screenName.value_or(u""))) {
    return E_NOTIMPL;
  }
  if (sinceId && takesSinceId(kind)) {
    address += u"&since_id=";
    api::AppendComponent(address, *sinceId);
  }
  const HRESULT hr = kind == TimelineKind::Search ? downloadJsonToFile(address, *filePath)
                                                  : downloadToFile(address, filePath, true);
  if (!kindNotAnswered(kind, hr)) return hr;
  // A group's 404 is also the answer for a group the server does not know; the server has groups
  // at all when it lists them.
  if (kind == TimelineKind::Group && serverHasGroups()) return hr;
  return E_NOTIMPL;
}

bool ServiceClient::serverHasGroups() {
  // The group's own refusal is what the caller shows, so it outlives the probe.
  const std::optional<ServerRefusal> refusal = server_refusal::last();
  std::u16string answer;
  const HRESULT hr =
      getToString(hooks().apiBase() + u"statusnet/groups/list_all.xml", answer, true);
  server_refusal::restore(refusal);
  return SUCCEEDED(hr);
}

HRESULT ServiceClient::requestOlder(TimelineKind kind, OptionalText screenName,
                                    std::u16string_view filePath, std::u16string_view maxId) {
  if (filePath.empty() || maxId.empty()) return E_INVALIDARG;
  if (kind == TimelineKind::UserTimeline && !screenName) return E_INVALIDARG;
  if (!takesMaxId(kind)) return E_NOTIMPL;
  std::u16string address = hooks().apiBase();
  if (!appendTimelinePath(address, kind, hooks().timelineCount(), screenName.value_or(u""))) {
    return E_NOTIMPL;
  }
  address += u"&max_id=";
  api::AppendComponent(address, maxId);
  return downloadToFile(address, filePath, true);
}

HRESULT ServiceClient::requestStatus(std::u16string_view id, std::u16string_view filePath) {
  if (id.empty() || filePath.empty()) return E_INVALIDARG;
  std::u16string address = hooks().apiBase() + u"statuses/show/";
  api::AppendComponent(address, id);
  address += u".xml";
  return downloadToFile(address, filePath, true);
}

HRESULT ServiceClient::requestUser(OptionalText screenName,
                                   std::optional<std::u16string>& outFilePath) {
  // Cleared first, so that each failure below leaves the caller without the path of an earlier
  // answer.
  outFilePath.reset();
  if (!screenName || screenName->empty()) return E_INVALIDARG;
  std::u16string address = hooks().apiBase() + u"users/show.xml?screen_name=";
  api::AppendComponent(address, *screenName);
  // The name may have been typed by the user, so it stays out of the file's path.
  std::u16string path = cacheDirectory();
  if (path.empty()) return E_FAIL;
  path += kUserFile;
  // A path of 259 units passes and one of 260 is refused, as the limit includes the terminator.
  if (path.size() >= kMaxPath) return E_FAIL;
  const HRESULT hr = downloadToFile(address, path, true);
  if (SUCCEEDED(hr)) outFilePath = std::move(path);
  return hr;
}

HRESULT ServiceClient::testFriendship(OptionalText otherScreenName, std::int32_t& outState) {
  outState = kNotFollowing;
  if (!otherScreenName) {
    outState = kFriendshipUnknown;
    return E_INVALIDARG;
  }
  const std::optional<std::u16string> self = userName();
  // Letter case is ignored: with "Ann" signed in, asking about "ann" returns S_OK with
  // kFriendshipUnknown and sends nothing.
  if (self && text::equalsIgnoreCase(*otherScreenName, *self)) {
    outState = kFriendshipUnknown;
    return S_OK;
  }
  // Both names go into the address, so without a signed-in name there is no question to send.
  if (!self) {
    outState = kFriendshipUnknown;
    return E_INVALIDARG;
  }
  std::u16string address = hooks().apiBase() + u"friendships/exists.xml?user_a=";
  api::AppendComponent(address, *self);
  address += u"&user_b=";
  api::AppendComponent(address, *otherScreenName);
  std::u16string answer;
  const HRESULT hr = getToString(address, answer, true);
  if (FAILED(hr)) {
    outState = kFriendshipUnknown;
    return hr;
  }
  // The answer is searched as plain text and not parsed, so once the request has succeeded, an
  // answer without "true" counts as not following.
  outState = text::contains(answer, u"true") ? kFollowing : kNotFollowing;
  return hr;
}

HRESULT ServiceClient::setBlock(std::u16string_view screenName, bool block) {
  if (screenName.empty() || !userName()) return E_INVALIDARG;
  std::u16string address = hooks().apiBase() + (block ? u"blocks/create/" : u"blocks/destroy/");
  api::AppendComponent(address, screenName);
  address += u".xml";
  return request(address, u"POST", true, true, true, nullptr, nullptr);
}

HRESULT ServiceClient::requestUserPage(OptionalText screenName, bool friends, OptionalText cursor,
                                       OptionalText filePath) {
  // A missing cursor becomes an empty one here, which the other overload treats as a request for
  // the first page.
  return requestUserPage(screenName, friends, UserPage{std::u16string(cursor.value_or(u"")), 0},
                         filePath);
}

HRESULT ServiceClient::requestUserPage(OptionalText screenName, bool friends, const UserPage& page,
                                       OptionalText filePath) {
  if (!screenName || !filePath) return E_INVALIDARG;
  std::u16string address = hooks().apiBase();
  address +=
      friends ? u"statuses/friends.xml?screen_name=" : u"statuses/followers.xml?screen_name=";
  api::AppendComponent(address, *screenName);
  if (page.byNumber()) {
    address += u"&page=";
    appendDecimal(address, page.number);
  } else {
    address += u"&cursor=";
    // An empty cursor is replaced, so the first page is asked for with "&cursor=-1" and not with
    // an empty value.
    api::AppendComponent(address,
                         page.cursor.empty() ? kFirstCursor : std::u16string_view(page.cursor));
  }
  return downloadToFile(address, filePath, true);
}

HRESULT ServiceClient::requestSiteTextLimit(std::optional<std::int32_t>& outLimit) {
  bool uploads = false;
  return requestSiteConfig(outLimit, uploads);
}

HRESULT ServiceClient::requestSiteConfig(std::optional<std::int32_t>& outLimit, bool& outUploads) {
  outLimit.reset();
  outUploads = false;
  std::u16string answer;
  const HRESULT hr = getToString(hooks().apiBase() + u"statusnet/config.xml", answer, true);
  if (FAILED(hr)) return hr;
  // The transport hands the body over one character per byte; the reader wants the bytes.
  const std::string document = text::toLatin1(answer);
  outLimit = ParseSiteTextLimit(document);
  outUploads = ParseSiteUploads(document);
  return S_OK;
}
