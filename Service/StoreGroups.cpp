// SPDX-License-Identifier: GPL-3.0-or-later
// The store's groups: their records, their members, and joining and leaving them.
#include <cctype>

#include "Service/Exchange.h"
#include "Service/Store.h"

namespace quorbit::service {
namespace {

constexpr const char* kGroupColumns =
    "g.id, g.nickname, g.fullname, g.description, g.created_at, "
    "(SELECT COUNT(*) FROM group_members m WHERE m.group_id = g.id), "
    "EXISTS (SELECT 1 FROM group_members m WHERE m.group_id = g.id AND m.user_id = ?)";

std::vector<Group> readGroups(Statement& st) {
  std::vector<Group> out;
  while (st.step()) {
    Group g;
    g.id = st.integer(0);
    g.nickname = st.text(1);
    g.fullname = st.text(2);
    g.description = st.text(3);
    g.createdAt = st.integer(4);
    g.memberCount = st.integer(5);
    g.member = st.integer(6) != 0;
    out.push_back(std::move(g));
  }
  return out;
}

bool memberOn(Database& db, int64_t userId, int64_t groupId) {
  Statement st = db.prepare("SELECT 1 FROM group_members WHERE group_id = ? AND user_id = ?");
  st.bind(groupId).bind(userId);
  return st.step();
}

}  // namespace

std::optional<Group> Store::group(const std::string& idOrNickname, int64_t viewer) {
  auto db = pool_.read();
  const std::optional<int64_t> id = parseId(idOrNickname);
  Statement st = (*db).prepare(std::string("SELECT ") + kGroupColumns +
                               " FROM groups g WHERE g.id = ? OR g.nickname = ?");
  st.bind(viewer).bind(id.value_or(-1)).bind(idOrNickname);
  auto list = readGroups(st);
  if (list.empty()) return std::nullopt;
  return list.front();
}

std::vector<Group> Store::groups(int64_t userId, int64_t viewer) {
  auto db = pool_.read();
  Statement st = (*db).prepare(
      std::string("SELECT ") + kGroupColumns +
      " FROM groups g WHERE ?2 = 0 OR g.id IN (SELECT group_id FROM group_members WHERE "
      "user_id = ?2) ORDER BY g.id");
  st.bind(viewer).bind(userId);
  return readGroups(st);
}

std::vector<User> Store::groupMembers(int64_t groupId, int64_t viewer) {
  std::vector<int64_t> ids;
  {
    auto db = pool_.read();
    Statement st =
        (*db).prepare("SELECT user_id FROM group_members WHERE group_id = ? ORDER BY seq DESC");
    st.bind(groupId);
    while (st.step()) ids.push_back(st.integer(0));
  }
  std::vector<User> users;
  for (int64_t id : ids) {
    if (auto user = userById(id, viewer)) users.push_back(std::move(*user));
  }
  return users;
}

bool Store::isMember(int64_t userId, int64_t groupId) {
  auto db = pool_.read();
  return memberOn(*db, userId, groupId);
}

WriteResult Store::setMembership(int64_t userId, int64_t groupId, bool join) {
  auto lease = pool_.write();
  Database& db = *lease;
  const bool member = memberOn(db, userId, groupId);
  if (join && member) return WriteResult::Duplicate;
  if (!join && !member) return WriteResult::Forbidden;
  Statement st = db.prepare(join ? "INSERT INTO group_members (group_id, user_id) VALUES (?, ?)"
                                 : "DELETE FROM group_members WHERE group_id = ? AND user_id = ?");
  st.bind(groupId).bind(userId);
  return st.run() ? WriteResult::Done : WriteResult::Invalid;
}

int64_t Store::addGroup(const Group& group) {
  auto lease = pool_.write();
  Database& db = *lease;
  Statement st = db.prepare(
      "INSERT INTO groups (id, nickname, fullname, description, created_at) VALUES (?, ?, ?, ?, "
      "?)");
  st.bind(group.id)
      .bind(group.nickname)
      .bind(group.fullname)
      .bind(group.description)
      .bind(group.createdAt);
  return st.run() ? group.id : 0;
}

}  // namespace quorbit::service
