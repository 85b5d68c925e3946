// SPDX-License-Identifier: GPL-3.0-or-later
#include "Service/BrowseRoutes.h"

#include <algorithm>

#include "Service/AnswerWriter.h"

namespace quorbit::service {
namespace {

constexpr const char* kJsonType = "application/json; charset=utf-8";
constexpr int kDefaultSearchPage = 15;  // GNU social's results per page without rpp
constexpr int kMaxSearchPage = 100;
constexpr int64_t kMaxSearchPages = 10000;

void publicTimeline(Exchange& ex) {
  auto viewer = ex.signIn();
  if (!viewer) return;
  ex.xml(200,
         AnswerWriter(ex, *viewer).statuses(ex.store.publicTimeline(*viewer, ex.timelineQuery())));
}

// The statuses of other sites this one hears of; the demo site knows of none, like a fresh
// GNU social server without remote users.
void networkTimeline(Exchange& ex) {
  auto viewer = ex.signIn();
  if (!viewer) return;
  ex.xml(200, AnswerWriter(ex, *viewer).statuses({}));
}

void tagTimeline(Exchange& ex) {
  auto viewer = ex.signIn();
  if (!viewer) return;
  auto list = ex.store.tagTimeline(ex.match(1), *viewer, ex.timelineQuery());
  ex.xml(200, AnswerWriter(ex, *viewer).statuses(list));
}

// The group a path names by id or nickname; on none the 404 answer is written.
std::optional<Group> routedGroup(Exchange& ex, int64_t viewer) {
  auto group = ex.store.group(ex.match(1), viewer);
  if (!group) ex.fail(404, "Group not found.");
  return group;
}

void groupTimeline(Exchange& ex) {
  auto viewer = ex.signIn();
  if (!viewer) return;
  auto group = routedGroup(ex, *viewer);
  if (!group) return;
  auto list = ex.store.groupTimeline(group->id, *viewer, ex.timelineQuery());
  ex.xml(200, AnswerWriter(ex, *viewer).statuses(list));
}

void showGroup(Exchange& ex) {
  auto viewer = ex.signIn();
  if (!viewer) return;
  if (auto group = routedGroup(ex, *viewer)) ex.xml(200, AnswerWriter(ex, *viewer).group(*group));
}

void groupMembers(Exchange& ex) {
  auto viewer = ex.signIn();
  if (!viewer) return;
  if (auto group = routedGroup(ex, *viewer)) {
    ex.xml(200, AnswerWriter(ex, *viewer).users(ex.store.groupMembers(group->id, *viewer)));
  }
}

// Join or leave: the group as it is afterwards, with the viewer's membership.
void membership(Exchange& ex, bool join) {
  auto viewer = ex.signIn();
  if (!viewer) return;
  auto group = routedGroup(ex, *viewer);
  if (!group) return;
  switch (ex.store.setMembership(*viewer, group->id, join)) {
    case WriteResult::Done:
      break;
    case WriteResult::Duplicate:
      return ex.fail(403, "You are already a member of that group.");
    case WriteResult::Forbidden:
      return ex.fail(403, "You are not a member of this group.");
    default:
      return ex.fail(500, "Could not change the membership.");
  }
  ex.xml(200, AnswerWriter(ex, *viewer).group(*ex.store.group(std::to_string(group->id), *viewer)));
}

// GNU social wants numeric ids here; a screen name finds nobody.
void isMember(Exchange& ex) {
  auto viewer = ex.signIn();
  if (!viewer) return;
  auto user = parseId(ex.param("user_id"));
  auto group = parseId(ex.param("group_id"));
  if (!user || !group) return ex.fail(400, "Nickname cannot be empty.");
  ex.xml(200, std::string("<is_member>") + (ex.store.isMember(*user, *group) ? "true" : "false") +
                  "</is_member>");
}

void groupList(Exchange& ex, bool all) {
  auto viewer = ex.signIn();
  if (!viewer) return;
  int64_t owner = all ? 0 : *viewer;
  if (!all && !ex.match(1).empty()) {
    auto user = ex.store.userByName(ex.match(1), *viewer);
    if (!user) return ex.fail(404, "No such user.");
    owner = user->id;
  }
  ex.xml(200, AnswerWriter(ex, *viewer).groups(ex.store.groups(owner, *viewer)));
}

// search.json: q, rpp (results a page), page (from 1) and since_id; an array of statuses.
void search(Exchange& ex) {
  auto viewer = ex.signIn();
  if (!viewer) return;
  const std::string words = ex.param("q");
  if (words.empty()) {
    ex.response.status = 400;
    ex.response.set_content("{\"error\":\"No search query given.\"}", kJsonType);
    return;
  }
  TimelineQuery query = ex.timelineQuery();
  const int64_t rpp = parseId(ex.param("rpp")).value_or(kDefaultSearchPage);
  query.count = static_cast<int>(std::clamp<int64_t>(rpp, 1, kMaxSearchPage));
  const int64_t page =
      std::clamp<int64_t>(parseId(ex.param("page")).value_or(1), 1, kMaxSearchPages);
  auto list = ex.store.search(words, (page - 1) * query.count, *viewer, query);
  ex.response.status = 200;
  ex.response.set_content(AnswerWriter(ex, *viewer).statusesJson(list), kJsonType);
}

}  // namespace

void addBrowseRoutes(RouteTable& routes) {
  constexpr const char* kGroupKey = R"(([A-Za-z0-9]{1,64}))";
  routes.get(R"(/statuses/public_timeline\.xml)", publicTimeline);
  routes.get(R"(/statuses/networkpublic_timeline\.xml)", networkTimeline);
  routes.get(R"(/statusnet/tags/timeline/([^/]{1,64})\.xml)", tagTimeline);
  routes.get(std::string(R"(/statusnet/groups/timeline/)") + kGroupKey + R"(\.xml)", groupTimeline);
  routes.get(std::string(R"(/statusnet/groups/show/)") + kGroupKey + R"(\.xml)", showGroup);
  routes.get(std::string(R"(/statusnet/groups/membership/)") + kGroupKey + R"(\.xml)",
             groupMembers);
  routes.write(std::string(R"(/statusnet/groups/join/)") + kGroupKey + R"(\.xml)",
               [](Exchange& ex) { membership(ex, true); });
  routes.write(std::string(R"(/statusnet/groups/leave/)") + kGroupKey + R"(\.xml)",
               [](Exchange& ex) { membership(ex, false); });
  routes.get(R"(/statusnet/groups/is_member\.xml)", isMember);
  routes.get(R"(/statusnet/groups/list_all\.xml)", [](Exchange& ex) { groupList(ex, true); });
  routes.get(R"(/statusnet/groups/list\.xml)", [](Exchange& ex) { groupList(ex, false); });
  routes.get(R"(/statusnet/groups/list/([A-Za-z0-9_]{1,20})\.xml)",
             [](Exchange& ex) { groupList(ex, false); });
  routes.get(R"(/search\.json)", search);
}

}  // namespace quorbit::service
