// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Service/DatabasePool.h"
#include "Service/Records.h"

namespace quorbit::service {

struct Photo {
  std::string id;
  std::string contentType;
  std::string full;
  std::string thumb;
};

// Outcome of a write that can be refused for a reason the answer names.
enum class WriteResult { Done, NotFound, Forbidden, Duplicate, Invalid };

// The service's data: users, statuses, direct messages, follows, favorites, photos and short links,
// in one SQLite database. Reads run in parallel, each on a connection of its own; writes are
// serialised. The flags of the answers (favorited, following, retweeted) are computed for the
// viewer given.
class Store {
 public:
  bool open(const std::string& path, std::string& error);
  // True when the database holds no seeded data yet.
  bool isEmpty();
  // Drops every table and creates the schema again, empty.
  bool reset();
  // Runs a group of seeding calls as one transaction, held under the write lock (the calling
  // thread's reads see it); `commit` false rolls it back.
  bool beginBulk();
  bool endBulk(bool commit);
  // Grows after every committed write (DatabasePool::version).
  std::uint64_t dataVersion() const { return pool_.version(); }

  std::optional<int64_t> authenticate(const std::string& screenName, const std::string& password);

  std::optional<User> userByName(const std::string& screenName, int64_t viewer);
  std::optional<User> userById(int64_t id, int64_t viewer);
  std::optional<Status> status(int64_t id, int64_t viewer);
  std::optional<Status> latestStatus(int64_t userId, int64_t viewer);
  std::optional<DirectMessage> directMessage(int64_t id);
  bool follows(int64_t follower, int64_t followed);
  // The statuses and users of the ids given that exist, in no particular order, each list in one
  // query (an answer's retweeted originals and authors).
  std::vector<Status> statusesByIds(const std::vector<int64_t>& ids, int64_t viewer);
  std::vector<User> usersByIds(const std::vector<int64_t>& ids, int64_t viewer);

  std::vector<Status> friendsTimeline(int64_t viewer, const TimelineQuery& query);
  std::vector<Status> mentions(int64_t viewer, const TimelineQuery& query);
  // The statuses of one thread, newest first.
  std::vector<Status> conversation(int64_t conversationId, int64_t viewer,
                                   const TimelineQuery& query);
  std::vector<Status> userTimeline(int64_t userId, int64_t viewer, const TimelineQuery& query);
  std::vector<Status> favorites(int64_t viewer, const TimelineQuery& query);
  // Every status of the site; the statuses tagged with tag (any letter case); those addressed to
  // a group by its members ("!nickname"); and those whose text holds words (retweets left out),
  // skipping the first offset of them.
  std::vector<Status> publicTimeline(int64_t viewer, const TimelineQuery& query);
  std::vector<Status> tagTimeline(const std::string& tag, int64_t viewer,
                                  const TimelineQuery& query);
  std::vector<Status> groupTimeline(int64_t groupId, int64_t viewer, const TimelineQuery& query);
  std::vector<Status> search(const std::string& words, int64_t offset, int64_t viewer,
                             const TimelineQuery& query);

  // Groups: by id or nickname (its member flag for viewer), those userId belongs to (0: every
  // group), and joining or leaving one (Duplicate: already a member; Forbidden: not one).
  std::optional<Group> group(const std::string& idOrNickname, int64_t viewer);
  std::vector<Group> groups(int64_t userId, int64_t viewer);
  std::vector<User> groupMembers(int64_t groupId, int64_t viewer);
  bool isMember(int64_t userId, int64_t groupId);
  WriteResult setMembership(int64_t userId, int64_t groupId, bool join);
  int64_t addGroup(const Group& group);
  std::vector<DirectMessage> received(int64_t viewer, const TimelineQuery& query);
  std::vector<DirectMessage> sent(int64_t viewer, const TimelineQuery& query);

  // One page of the users that `userId` follows (friends) or that follow `userId` (followers),
  // newest relation first. `total` receives the length of the whole list.
  std::vector<User> followPage(int64_t userId, bool friends, int64_t offset, int limit,
                               int64_t viewer, int64_t& total);

  // Writes. The new or changed record is returned through `out` where there is one.
  int64_t createStatus(int64_t userId, const std::string& text, const std::string& source,
                       std::optional<int64_t> inReplyTo, std::optional<double> latitude,
                       std::optional<double> longitude, int64_t createdAt);
  WriteResult destroyStatus(int64_t viewer, int64_t id, Status& out);
  WriteResult retweet(int64_t viewer, int64_t id, const std::string& source, int64_t createdAt,
                      Status& out);
  WriteResult setFavorite(int64_t viewer, int64_t id, bool mark, Status& out);
  WriteResult setFollow(int64_t viewer, int64_t other, bool follow);
  // Forbidden for the viewer themself; blocking a blocked user again is Done.
  WriteResult setBlock(int64_t viewer, int64_t other, bool block);
  int64_t createDirectMessage(int64_t sender, int64_t recipient, const std::string& text,
                              int64_t createdAt);
  WriteResult destroyDirectMessage(int64_t viewer, int64_t id, DirectMessage& out);

  // Seeding helpers (also used by the writes above).
  int64_t addUser(const User& user, const std::string& salt, const std::string& hash);
  void addFollow(int64_t follower, int64_t followed);
  void addFavorite(int64_t userId, int64_t statusId);
  int64_t addStatusWithId(int64_t id, const Status& status);
  void addDirectMessageWithId(const DirectMessage& message);

  std::string nextPhotoId();
  bool addPhoto(const Photo& photo, int64_t userId, int64_t createdAt);
  std::optional<Photo> photo(const std::string& id);

  // The code of a long link, made on first use; the same link always gets the same code.
  std::string shorten(const std::string& longUrl);
  std::optional<std::string> expand(const std::string& code);

 private:
  DatabasePool pool_;
};

}  // namespace quorbit::service
