// SPDX-License-Identifier: GPL-3.0-or-later
#include "Service/ReadRoutes.h"

#include "Service/AnswerWriter.h"
#include "Service/XmlWriter.h"

namespace quorbit::service {
namespace {

using StatusQuery = std::vector<Status> (*)(Store&, int64_t, const TimelineQuery&);

RouteTable::Handler timeline(StatusQuery query) {
  return [query](Exchange& ex) {
    auto viewer = ex.signIn();
    if (!viewer) return;
    auto list = query(ex.store, *viewer, ex.timelineQuery());
    ex.xml(200, AnswerWriter(ex, *viewer).statuses(list));
  };
}

// The user a request names: the screen name in its path, else the one of its parameters. With
// mustBeNamed, a request that names nobody finds nobody (otherwise it means the viewer).
std::optional<User> routedUser(Exchange& ex, int64_t viewer, bool mustBeNamed) {
  // Handlers are shared by routes with and without a name in the path; an empty first group means
  // the path named nobody.
  if (!ex.match(1).empty()) return ex.store.userByName(ex.match(1), viewer);
  bool named = false;
  std::optional<User> user = ex.namedUser(viewer, named);
  // namedUser reports through named whether the request named a user. userTimeline accepts the
  // viewer as the default, while showUser turns a request without a name into a 404.
  if (mustBeNamed && !named) user.reset();
  return user;
}

void userTimeline(Exchange& ex) {
  auto viewer = ex.signIn();
  if (!viewer) return;
  auto user = routedUser(ex, *viewer, false);
  if (!user) return ex.fail(404, "Not found");
  auto list = ex.store.userTimeline(user->id, *viewer, ex.timelineQuery());
  ex.xml(200, AnswerWriter(ex, *viewer).statuses(list));
}

// The site's configuration as a GNU social server tells it to anyone, signed in or not; clients
// read the text limit from it (0: none).
void siteConfig(Exchange& ex, int limit) {
  XmlWriter out;
  out.open("config");
  out.open("site");
  out.leaf("name", "Quorbit demo");
  out.leaf("server", ex.base);
  out.leaf("textlimit", std::to_string(limit));
  out.close();
  out.open("notice");
  out.leaf("contentlimit", "");
  out.close();
  // Photos go to statusnet/media/upload.
  out.open("attachments");
  out.leaf("uploads", "true");
  out.leaf("file_quota", "4194304");
  out.close();
  out.close();
  ex.xml(200, out.take());
}

// A whole thread, newest first, by the id of the thread (the status that started it).
void conversation(Exchange& ex) {
  auto viewer = ex.signIn();
  if (!viewer) return;
  auto id = parseId(ex.match(1));
  auto list = id ? ex.store.conversation(*id, *viewer, ex.timelineQuery()) : std::vector<Status>{};
  if (list.empty()) return ex.fail(404, "No such conversation.");
  ex.xml(200, AnswerWriter(ex, *viewer).statuses(list));
}

void favorites(Exchange& ex) {
  auto viewer = ex.signIn();
  if (!viewer) return;
  int64_t owner = *viewer;
  if (ex.hasParam("id")) {
    auto user = ex.store.userByName(ex.param("id"), *viewer);
    if (!user) return ex.fail(404, "Not found");
    owner = user->id;
  }
  auto list = ex.store.favorites(owner, ex.timelineQuery());
  ex.xml(200, AnswerWriter(ex, *viewer).statuses(list));
}

void directMessages(Exchange& ex, bool sent) {
  auto viewer = ex.signIn();
  if (!viewer) return;
  auto query = ex.timelineQuery();
  auto list = sent ? ex.store.sent(*viewer, query) : ex.store.received(*viewer, query);
  ex.xml(200, AnswerWriter(ex, *viewer).directMessages(list));
}

void showUser(Exchange& ex) {
  auto viewer = ex.signIn();
  if (!viewer) return;
  auto user = routedUser(ex, *viewer, true);
  if (!user) return ex.fail(404, "Not found");
  ex.xml(200, AnswerWriter(ex, *viewer).user(*user));
}

void showStatus(Exchange& ex) {
  auto viewer = ex.signIn();
  if (!viewer) return;
  auto id = parseId(ex.match(1));
  auto entry = id ? ex.store.status(*id, *viewer) : std::nullopt;
  if (!entry) return ex.fail(404, "No status found with that ID.");
  ex.xml(200, AnswerWriter(ex, *viewer).status(*entry));
}

void friendshipExists(Exchange& ex) {
  auto viewer = ex.signIn();
  if (!viewer) return;
  if (ex.param("user_a").empty() || ex.param("user_b").empty()) {
    return ex.fail(403, "Two user ids or screen_names must be supplied.");
  }
  auto a = ex.store.userByName(ex.param("user_a"), *viewer);
  auto b = ex.store.userByName(ex.param("user_b"), *viewer);
  if (!a || !b) return ex.fail(404, "Could not find both specified users.");
  ex.response.status = 200;
  ex.response.set_content(AnswerWriter::friends(ex.store.follows(a->id, b->id)), kXmlType);
}

// Offset of the page a cursor names, or nothing for a cursor that names no page.
std::optional<int64_t> cursorOffset(const std::string& cursor) {
  // An absent position and -1 both mean the first page.
  if (cursor.empty() || cursor == "-1") return 0;
  bool negative = cursor.front() == '-';
  auto value = parseId(negative ? cursor.substr(1) : cursor);
  // The sign is dropped, so kCursorBase + 100 and its negative both name offset 100. Values below
  // the base name no page.
  if (!value || *value < kCursorBase) return std::nullopt;
  return *value - kCursorBase;
}

void followList(Exchange& ex, bool friends) {
  auto viewer = ex.signIn();
  if (!viewer) return;
  bool named = false;
  std::optional<User> owner;
  if (!ex.match(1).empty()) {
    owner = ex.store.userByName(ex.match(1), *viewer);
  } else {
    owner = ex.namedUser(*viewer, named);
  }
  if (!owner) return ex.fail(404, "Not found");

  AnswerWriter writer(ex.store, ex.base, *viewer);
  int64_t total = 0;
  if (!ex.hasParam("cursor")) {
    // Without a cursor the service answered its older form: one plain array of up to 100 users.
    auto list = ex.store.followPage(owner->id, friends, 0, 100, *viewer, total);
    return ex.xml(200, writer.users(list));
  }
  auto offset = cursorOffset(ex.param("cursor"));
  std::vector<User> list;
  // A cursor that names no page skips the store and is still answered with 200: an empty list with
  // both cursors "0".
  if (offset)
    list = ex.store.followPage(owner->id, friends, *offset, kUserPageSize, *viewer, total);
  int64_t start = offset.value_or(0);
  // Suppose a page held 100 users and total were 250. At offset 100, next is kCursorBase + 200 and
  // previous is -(kCursorBase + 0), which cursorOffset reads back as 200 and 0. At offset 200 no
  // more follow, so next is "0".
  bool more = offset && start + kUserPageSize < total;
  std::string next = more ? std::to_string(kCursorBase + start + kUserPageSize) : "0";
  // Previous cursors are written negative and next cursors positive. The max keeps an offset
  // smaller than one page from leading to a position before the start.
  std::string previous =
      offset && start > 0
          ? std::to_string(-(kCursorBase + std::max<int64_t>(0, start - kUserPageSize)))
          : "0";
  ex.xml(200, writer.usersList(list, next, previous));
}

// The other server ignores the cursor: a plain array of up to kNumberedPageSize users, the page
// chosen by its number ("page", from 1).
void numberedFollowList(Exchange& ex, bool friends) {
  auto viewer = ex.signIn();
  if (!viewer) return;
  bool named = false;
  std::optional<User> owner = ex.match(1).empty() ? ex.namedUser(*viewer, named)
                                                  : ex.store.userByName(ex.match(1), *viewer);
  if (!owner) return ex.fail(404, "Not found");
  auto page = parseId(ex.param("page")).value_or(1);
  if (page < 1 || page > 1000000) page = 1;
  int64_t total = 0;
  auto list = ex.store.followPage(owner->id, friends, (page - 1) * kNumberedPageSize,
                                  kNumberedPageSize, *viewer, total);
  ex.xml(200, AnswerWriter(ex, *viewer).users(list));
}

}  // namespace

void addReadRoutes(RouteTable& routes) {
  auto friendsTimeline =
      timeline([](Store& s, int64_t v, const TimelineQuery& q) { return s.friendsTimeline(v, q); });
  routes.read(routes.api(R"(/statuses/friends_timeline\.xml)"), friendsTimeline);
  routes.read(routes.api(R"(/statuses/home_timeline\.xml)"), friendsTimeline);
  auto mentions =
      timeline([](Store& s, int64_t v, const TimelineQuery& q) { return s.mentions(v, q); });
  routes.read(routes.api(R"(/statuses/mentions\.xml)"), mentions);
  routes.read(routes.api(R"(/statuses/replies\.xml)"), mentions);
  routes.read(routes.api(R"(/statuses/user_timeline\.xml)"), userTimeline);
  routes.read(routes.api(R"(/statuses/user_timeline/([A-Za-z0-9_]{1,20})\.xml)"), userTimeline);
  routes.read(routes.api(R"(/statuses/show/(\d{1,19})\.xml)"), showStatus);
  routes.read(routes.api(R"(/favorites\.xml)"), favorites);
  routes.read(routes.api(R"(/direct_messages\.xml)"),
             [](Exchange& ex) { directMessages(ex, false); });
  routes.read(routes.api(R"(/direct_messages/sent\.xml)"),
             [](Exchange& ex) { directMessages(ex, true); });
  routes.read(routes.api(R"(/users/show\.xml)"), showUser);
  routes.read(routes.api(R"(/users/show/([A-Za-z0-9_]{1,20})\.xml)"), showUser);
  routes.read(routes.api(R"(/friendships/exists\.xml)"), friendshipExists);
  if (routes.dialect() == Dialect::GnuSocial) {
    routes.read(routes.api(R"(/statusnet/conversation/(\d{1,19})\.xml)"), conversation);
    const int limit = routes.textLimit();
    routes.read(routes.api(R"(/statusnet/config\.xml)"),
               [limit](Exchange& ex) { siteConfig(ex, limit); });
  }
  const auto list = routes.dialect() == Dialect::Twitter2010 ? followList : numberedFollowList;
  routes.read(routes.api(R"(/statuses/friends\.xml)"), [list](Exchange& ex) { list(ex, true); });
  routes.read(routes.api(R"(/statuses/friends/([A-Za-z0-9_]{1,20})\.xml)"),
             [list](Exchange& ex) { list(ex, true); });
  routes.read(routes.api(R"(/statuses/followers\.xml)"), [list](Exchange& ex) { list(ex, false); });
  routes.read(routes.api(R"(/statuses/followers/([A-Za-z0-9_]{1,20})\.xml)"),
             [list](Exchange& ex) { list(ex, false); });
}

}  // namespace quorbit::service
