// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's one client of the service, shared by every thread: the HTTP transport with the
// signed-in user's credentials, the cache folder, the user's mention text and whether the service
// has accepted the current credentials; and the requests that read timelines, users, friendships
// and pages of user lists. Answers that are parsed later are written to files; the friendship
// answer is tested at once.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Exe/net/PictureAddresses.h"
#include "Exe/net/ServerGroups.h"
#include "Exe/net/ServiceClientHooks.h"
#include "Exe/timeline/TimelineKind.h"
#include "Exe/timeline/TimelineSource.h"
#include "Exe/timeline/UserPage.h"
#include "Shared/http/HttpTransport.h"

class ServiceClient : public HttpTransport, public TimelineSource {
 public:
  using OptionalText = HttpTransport::OptionalText;

  // Paths are held in buffers of 260 units and the mention in one of 50, terminators included.
  static constexpr std::size_t kMaxPath = 260;
  static constexpr std::size_t kMaxMention = 50;
  // Hints shown once ever after the first sign-in the service accepted.
  static constexpr std::int32_t kSignInRememberedHint = 300;
  static constexpr std::int32_t kSignInFollowUpHint = 301;

  // The answer of testFriendship.
  static constexpr std::int32_t kNotFollowing = 0;
  static constexpr std::int32_t kFollowing = 1;
  static constexpr std::int32_t kFriendshipUnknown = 2;  // also: the signed-in user themself

  explicit ServiceClient(const http::Timeouts& timeouts = {});
  ~ServiceClient() override;

  // Borrowed, and must outlive the client; null goes back to the defaults. Set before any request.
  void setHooks(ServiceClientHooks* hooks);

  // Creates "<application-data folder>/Quorbit/" and keeps it, with its final "/", as the cache
  // folder. S_OK also when it existed; E_FAIL when the application-data folder is unknown, the
  // path does not fit or the folder cannot be made.
  HRESULT createCacheDirectory();
  std::u16string cacheDirectory() const override;

  // "@" followed by the signed-in user name; none until buildMention succeeds.
  std::optional<std::u16string> mention() const override;
  // E_INVALIDARG when no user name is set; E_FAIL when the mention does not fit kMaxMention
  // (the previous mention is gone in every case).
  HRESULT buildMention();

  // 1 once a load has been accepted with the current credentials and the sign-in remembered.
  std::int32_t confirmed() const { return confirmed_.load(); }

  // Account switch: purges the cache folder (keeping what a purge keeps), forgets the credentials,
  // the mention and the confirmation. The internet handle stays open.
  void signOut();
  // At the end of each foreground load: the sign-in prompt after an HTTP 401, otherwise the first
  // accepted load remembers the sign-in and shows its two hints. The result of remembering, or
  // S_OK.
  // loadResult is the load's own result: a load that failed for another reason than a refusal
  // proves nothing about the credentials, so nothing is remembered after it.
  HRESULT afterLoad(HRESULT loadResult);
  // Forgets the mention, the credentials and the internet handle.
  void destroy();

  // The text limit in the server's site configuration (Exe/net/SiteConfig.h), asked with the
  // signed-in user's credentials: S_OK with the limit, or with none when the document tells none;
  // the transport's failure when there is no such document (HTTP 404 on servers without one) or
  // no answer.
  HRESULT requestSiteTextLimit(std::optional<std::int32_t>& outLimit);
  // The same request for both things the client reads there: the text limit and whether the
  // server takes uploads (false where it has no configuration).
  HRESULT requestSiteConfig(std::optional<std::int32_t>& outLimit, bool& outUploads);

  // The read requests. Each asks with the signed-in user's credentials and passes the transport's
  // result on; a failed download leaves no file. Names, identifiers and cursors are
  // percent-encoded into the query.

  // The answer of one timeline into filePath; sinceId (the newest entry held) limits the answer
  // to newer entries, except for Favorites, UserTimeline and Conversation, which are always asked
  // whole. screenName is the user of UserTimeline, the conversation id of Conversation and the
  // key of Tag, Group and Search (a search is answered in JSON). E_INVALIDARG without filePath, or
  // without screenName for those; E_NOTIMPL for a kind that is no timeline, and for a kind this
  // server does not answer (HTTP 404 or 501; for Group, a 404 from a server that lists no groups
  // either, since it is also the answer for an unknown group).
  HRESULT requestTimeline(TimelineKind kind, OptionalText screenName, OptionalText filePath,
                          OptionalText sinceId) override;
  // The page of kind's entries up to maxId into filePath, as many as a refresh asks for;
  // E_NOTIMPL for Favorites and Conversation, which have no older pages.
  HRESULT requestOlder(TimelineKind kind, OptionalText screenName, std::u16string_view filePath,
                       std::u16string_view maxId) override;
  // One status into filePath (statuses/show).
  HRESULT requestStatus(std::u16string_view id, std::u16string_view filePath) override;
  // One user's details into "<cache folder>UserProfile.xml", whose path goes to outFilePath on
  // success (empty otherwise); the name only ever goes into the query. E_INVALIDARG without a
  // name; E_FAIL without a cache folder or when the path does not fit.
  HRESULT requestUser(OptionalText screenName, std::optional<std::u16string>& outFilePath);
  // Whether the signed-in user follows otherScreenName: kFollowing when the answer holds "true",
  // kNotFollowing otherwise; kFriendshipUnknown on failure and, without a request, for the
  // signed-in user's own name in any letter case.
  HRESULT testFriendship(OptionalText otherScreenName, std::int32_t& outState);
  // Blocks screenName (block) or lifts the block, through blocks/create or blocks/destroy. The
  // transport's result: E_UNEXPECTED for a refusal, whose status and text are noted (404: a server
  // without blocks); E_INVALIDARG without a name or before sign-in.
  HRESULT setBlock(std::u16string_view screenName, bool block);
  // One page of the friends (friends true) or followers of screenName into filePath; the first
  // page has an empty or missing cursor.
  HRESULT requestUserPage(OptionalText screenName, bool friends, OptionalText cursor,
                          OptionalText filePath);
  // The same for a page given by cursor or, for servers that page by number, by its number
  // (asked with "page=N" in place of the cursor).
  HRESULT requestUserPage(OptionalText screenName, bool friends, const UserPage& page,
                          OptionalText filePath);

  // The profile pictures this client downloaded, by address.
  PictureAddresses& pictureAddresses() { return pictureAddresses_; }
  // Whether the signed-in user belongs to group (its nickname or id), from the group's record.
  HRESULT requestGroupMember(std::u16string_view group, bool& outMember);
  // Joins (join true) or leaves group; the transport's result (a refusal notes the server's
  // words, Shared/http/ServerRefusal.h).
  HRESULT changeGroupMembership(std::u16string_view group, bool join);
  // The server's groups (list_all), each marked when the signed-in user belongs to it, by its
  // own flag or by the user's list of groups (a failure of that list leaves the flags as they
  // are). The transport's result, or E_FAIL for an answer that is no list of groups.
  HRESULT requestGroups(std::vector<ServerGroup>& outGroups);

 private:
  ServiceClientHooks& hooks() const { return *hooks_.load(); }
  // Asks the server for its text limit and uploads and hands them to the hooks; any failure
  // means the classic limit and the separate photo service.
  void learnSiteConfig(std::u16string_view userName);
  // Whether the server answers its list of groups (GNU social does; the 2010 interface has none).
  bool serverHasGroups();

  mutable std::mutex stateMutex_;  // guards cacheDirectory_ and mention_
  std::u16string cacheDirectory_;
  std::optional<std::u16string> mention_;
  std::atomic<std::int32_t> confirmed_{0};
  ServiceClientHooks defaultHooks_;
  std::atomic<ServiceClientHooks*> hooks_{&defaultHooks_};
  PictureAddresses pictureAddresses_;
};
