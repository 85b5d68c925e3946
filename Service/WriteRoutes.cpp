// SPDX-License-Identifier: GPL-3.0-or-later
#include "Service/WriteRoutes.h"

#include "Service/AnswerWriter.h"
#include "Service/DemoData.h"
#include "Service/Numbers.h"
#include "Service/ServiceDate.h"
#include "Service/Utf8.h"

namespace quorbit::service {
namespace {

// Whether text is over the service's limit (0: none).
bool overLimit(const std::string& text, int limit) {
  return limit > 0 && utf8::length(text) > static_cast<size_t>(limit);
}

void updateStatus(Exchange& ex, int limit) {
  auto viewer = ex.signIn();
  if (!viewer) return;
  std::string text = utf8::sanitize(ex.param("status"));
  if (text.empty()) return ex.fail(403, "Status text must not be empty.");
  if (overLimit(text, limit)) {
    return ex.fail(403, "Status is over " + std::to_string(limit) + " characters.");
  }

  std::optional<int64_t> replyTo = parseId(ex.param("in_reply_to_status_id"));
  // A position counts only when both halves are valid degrees.
  auto latitude = parseDegrees(ex.param("lat"), 90.0);
  auto longitude = parseDegrees(ex.param("long"), 180.0);
  if (!latitude || !longitude) latitude = longitude = std::nullopt;

  std::string source = sourceFor(ex.param("source"), ex.base);
  int64_t id =
      ex.store.createStatus(*viewer, text, source, replyTo, latitude, longitude, nowSeconds());
  auto created = id ? ex.store.status(id, *viewer) : std::nullopt;
  if (!created) return ex.fail(500, "Could not save the status.");
  ex.xml(200, AnswerWriter(ex, *viewer).status(*created));
}

void destroyStatus(Exchange& ex) {
  auto viewer = ex.signIn();
  if (!viewer) return;
  auto id = parseId(ex.match(1));
  Status removed;
  switch (id ? ex.store.destroyStatus(*viewer, *id, removed) : WriteResult::NotFound) {
    case WriteResult::Done:
      return ex.xml(200, AnswerWriter(ex, *viewer).status(removed));
    case WriteResult::Forbidden:
      return ex.fail(403, "You may not delete another user's status.");
    case WriteResult::NotFound:
      return ex.fail(404, "No status found with that ID.");
    default:
      return ex.fail(500, "Could not delete the status.");
  }
}

void retweet(Exchange& ex) {
  auto viewer = ex.signIn();
  if (!viewer) return;
  auto id = parseId(ex.match(1));
  Status created;
  switch (id ? ex.store.retweet(*viewer, *id, "web", nowSeconds(), created)
             : WriteResult::NotFound) {
    case WriteResult::Done:
      return ex.xml(200, AnswerWriter(ex, *viewer).status(created));
    case WriteResult::NotFound:
      return ex.fail(404, "No status found with that ID.");
    case WriteResult::Forbidden:
    case WriteResult::Duplicate:
      return ex.fail(403, "sharing is not permissable for this status (Share validations failed)");
    default:
      return ex.fail(500, "Could not retweet the status.");
  }
}

void setFavorite(Exchange& ex, bool mark) {
  auto viewer = ex.signIn();
  if (!viewer) return;
  auto id = parseId(ex.match(1));
  Status changed;
  switch (id ? ex.store.setFavorite(*viewer, *id, mark, changed) : WriteResult::NotFound) {
    case WriteResult::Done:
      return ex.xml(200, AnswerWriter(ex, *viewer).status(changed));
    case WriteResult::NotFound:
      return ex.fail(404, "No status found with that ID.");
    case WriteResult::Duplicate:
      return ex.fail(403, "You have already favorited this status.");
    default:
      return ex.fail(403, "You have not favorited this status.");
  }
}

// Within this many seconds the other server refuses a notice that repeats the user's last one.
constexpr int64_t kDuplicateSeconds = 60;

// The other server posts a notice of its own for each follow, in the follower's name, with the
// plain source "activity" that marks such notices. A notice that repeats the follower's last one
// within a minute is refused (false), after the follow itself was made.
bool postFollowNotice(Exchange& ex, int64_t viewer, const User& other) {
  // True means that there is nothing to refuse, so a follower who cannot be read back just gets no
  // notice.
  auto follower = ex.store.userById(viewer, viewer);
  if (!follower) return true;
  const std::string text = follower->name + " (" + ex.base + follower->screenName +
                           ") started following " + other.name + " (" + ex.base + other.screenName +
                           ").";
  const int64_t now = nowSeconds();
  TimelineQuery last;
  // Only the newest status is compared, so any other post in between lets the same notice through
  // again.
  last.count = 1;
  for (const Status& s : ex.store.userTimeline(viewer, viewer, last)) {
    // An identical notice 59 seconds old is refused, one 60 seconds old is not. The texts must
    // match exactly, including names and base address.
    if (s.text == text && now - s.createdAt < kDuplicateSeconds) return false;
  }
  ex.store.createStatus(viewer, text, "activity", std::nullopt, std::nullopt, std::nullopt, now);
  return true;
}

void setFriendship(Exchange& ex, bool follow, bool notices) {
  auto viewer = ex.signIn();
  if (!viewer) return;
  std::string name = ex.match(1).empty() ? ex.param("id") : ex.match(1);
  if (name.empty()) name = ex.param("screen_name");
  auto other = ex.store.userByName(name, *viewer);
  if (!other) return ex.fail(404, "Not found");
  switch (ex.store.setFollow(*viewer, other->id, follow)) {
    case WriteResult::Done:
      break;
    case WriteResult::Forbidden:
      return ex.fail(403, "Could not follow user: You can't follow yourself.");
    case WriteResult::Duplicate:
      return ex.fail(403,
                     "Could not follow user: " + other->screenName + " is already on your list.");
    default:
      return ex.fail(403, "You are not friends with the specified user.");
  }
  if (follow && notices && !postFollowNotice(ex, *viewer, *other)) {
    return ex.fail(400,
                   "Too many duplicate messages too quickly; take a breather and post again in a "
                   "few minutes.");
  }
  auto changed = ex.store.userById(other->id, *viewer);
  ex.xml(200, AnswerWriter(ex, *viewer).user(*changed));
}

// The user is named in the path by screen name or by number, as the real server takes either.
void setBlock(Exchange& ex, bool block) {
  auto viewer = ex.signIn();
  if (!viewer) return;
  auto other = ex.store.userByName(ex.match(1), *viewer);
  if (!other) {
    if (auto id = parseId(ex.match(1))) other = ex.store.userById(*id, *viewer);
  }
  if (!other) return ex.fail(404, "Not found.");
  switch (ex.store.setBlock(*viewer, other->id, block)) {
    case WriteResult::Done:
      break;
    case WriteResult::Forbidden:
      return ex.fail(403, "You cannot block yourself!");
    default:
      return ex.fail(500, "Could not save the block.");
  }
  auto changed = ex.store.userById(other->id, *viewer);
  ex.xml(200, AnswerWriter(ex, *viewer).user(*changed));
}

void newDirectMessage(Exchange& ex, int limit) {
  auto viewer = ex.signIn();
  if (!viewer) return;
  std::string name = ex.param("user");
  if (name.empty()) name = ex.param("screen_name");
  auto recipient = ex.store.userByName(name, *viewer);
  if (!recipient) {
    if (auto id = parseId(name)) recipient = ex.store.userById(*id, *viewer);
  }
  if (!recipient) {
    return ex.fail(403, "There was an error sending your message: That user does not exist.");
  }
  if (recipient->id == *viewer) return ex.fail(403, "You cannot send messages to yourself.");
  std::string text = utf8::sanitize(ex.param("text"));
  if (text.empty()) return ex.fail(403, "There was an error sending your message: No text.");
  if (overLimit(text, limit)) {
    return ex.fail(403,
                   "There was an error sending your message: The text of your direct "
                   "message is over " +
                       std::to_string(limit) + " characters.");
  }
  int64_t id = ex.store.createDirectMessage(*viewer, recipient->id, text, nowSeconds());
  auto created = id ? ex.store.directMessage(id) : std::nullopt;
  if (!created) return ex.fail(500, "Could not send the message.");
  ex.xml(200, AnswerWriter(ex, *viewer).directMessage(*created));
}

void destroyDirectMessage(Exchange& ex) {
  auto viewer = ex.signIn();
  if (!viewer) return;
  auto id = parseId(ex.match(1));
  DirectMessage removed;
  switch (id ? ex.store.destroyDirectMessage(*viewer, *id, removed) : WriteResult::NotFound) {
    case WriteResult::Done:
      return ex.xml(200, AnswerWriter(ex, *viewer).directMessage(removed));
    case WriteResult::Forbidden:
      return ex.fail(403, "You may not delete another user's direct message.");
    case WriteResult::NotFound:
      return ex.fail(404, "No direct message with that ID found.");
    default:
      return ex.fail(500, "Could not delete the message.");
  }
}

}  // namespace

void addWriteRoutes(RouteTable& routes) {
  const int limit = routes.textLimit();
  routes.write(routes.api(R"(/statuses/update\.xml)"),
               [limit](Exchange& ex) { updateStatus(ex, limit); });
  routes.destroy(routes.api(R"(/statuses/destroy/(\d{1,25})\.xml)"), destroyStatus);
  routes.write(routes.api(R"(/statuses/retweet/(\d{1,25})\.xml)"), retweet);
  routes.write(routes.api(R"(/favorites/create/(\d{1,25})\.xml)"),
               [](Exchange& ex) { setFavorite(ex, true); });
  routes.destroy(routes.api(R"(/favorites/destroy/(\d{1,25})\.xml)"),
                 [](Exchange& ex) { setFavorite(ex, false); });
  const bool notices = routes.dialect() == Dialect::GnuSocial;
  const auto follow = [notices](Exchange& ex) { setFriendship(ex, true, notices); };
  const auto unfollow = [notices](Exchange& ex) { setFriendship(ex, false, notices); };
  routes.write(routes.api(R"(/friendships/create\.xml)"), follow);
  routes.write(routes.api(R"(/friendships/create/([A-Za-z0-9_]{1,20})\.xml)"), follow);
  routes.destroy(routes.api(R"(/friendships/destroy\.xml)"), unfollow);
  routes.destroy(routes.api(R"(/friendships/destroy/([A-Za-z0-9_]{1,20})\.xml)"), unfollow);
  // Only the server of threads has blocks; the other does not know the paths (404).
  if (routes.dialect() == Dialect::GnuSocial) {
    routes.write(routes.api(R"(/blocks/create/([A-Za-z0-9_]{1,64})\.xml)"),
                 [](Exchange& ex) { setBlock(ex, true); });
    routes.write(routes.api(R"(/blocks/destroy/([A-Za-z0-9_]{1,64})\.xml)"),
                 [](Exchange& ex) { setBlock(ex, false); });
  }
  routes.write(routes.api(R"(/direct_messages/new\.xml)"),
               [limit](Exchange& ex) { newDirectMessage(ex, limit); });
  // The other server cannot delete direct messages: the path is unknown there (404).
  if (routes.dialect() == Dialect::Twitter2010) {
    routes.destroy(routes.api(R"(/direct_messages/destroy/(\d{1,25})\.xml)"), destroyDirectMessage);
  }
}

}  // namespace quorbit::service
