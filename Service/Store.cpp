// SPDX-License-Identifier: GPL-3.0-or-later
#include "Service/Store.h"

#include <cctype>

#include "Service/PasswordHash.h"
#include "Service/Utf8.h"

namespace quorbit::service {
namespace {

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS meta (key TEXT PRIMARY KEY, value INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS users (
  id INTEGER PRIMARY KEY,
  screen_name TEXT NOT NULL UNIQUE COLLATE NOCASE,
  name TEXT NOT NULL,
  location TEXT NOT NULL DEFAULT '',
  description TEXT NOT NULL DEFAULT '',
  url TEXT NOT NULL DEFAULT '',
  created_at INTEGER NOT NULL,
  password_salt BLOB,
  password_hash BLOB);
CREATE TABLE IF NOT EXISTS statuses (
  id INTEGER PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  text TEXT NOT NULL,
  source TEXT NOT NULL,
  created_at INTEGER NOT NULL,
  in_reply_to_status_id INTEGER,
  in_reply_to_user_id INTEGER,
  in_reply_to_screen_name TEXT NOT NULL DEFAULT '',
  retweet_of INTEGER REFERENCES statuses(id) ON DELETE CASCADE,
  lat REAL,
  long REAL,
  conversation_id INTEGER);
CREATE INDEX IF NOT EXISTS statuses_by_user ON statuses(user_id, id);
CREATE INDEX IF NOT EXISTS statuses_by_original ON statuses(retweet_of);
CREATE TABLE IF NOT EXISTS mentions (
  status_id INTEGER NOT NULL REFERENCES statuses(id) ON DELETE CASCADE,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  PRIMARY KEY (status_id, user_id));
CREATE INDEX IF NOT EXISTS mentions_by_user ON mentions(user_id, status_id);
CREATE TABLE IF NOT EXISTS follows (
  seq INTEGER PRIMARY KEY AUTOINCREMENT,
  follower_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  followed_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  UNIQUE (follower_id, followed_id));
CREATE TABLE IF NOT EXISTS blocks (
  blocker_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  blocked_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  UNIQUE (blocker_id, blocked_id));
CREATE TABLE IF NOT EXISTS favorites (
  seq INTEGER PRIMARY KEY AUTOINCREMENT,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  status_id INTEGER NOT NULL REFERENCES statuses(id) ON DELETE CASCADE,
  UNIQUE (user_id, status_id));
CREATE TABLE IF NOT EXISTS direct_messages (
  id INTEGER PRIMARY KEY,
  sender_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  recipient_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  text TEXT NOT NULL,
  created_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS photos (
  id TEXT PRIMARY KEY,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  created_at INTEGER NOT NULL,
  content_type TEXT NOT NULL,
  full BLOB NOT NULL,
  thumb BLOB NOT NULL);
CREATE TABLE IF NOT EXISTS short_links (
  code TEXT PRIMARY KEY,
  long_url TEXT NOT NULL UNIQUE);
CREATE TABLE IF NOT EXISTS tags (
  status_id INTEGER NOT NULL REFERENCES statuses(id) ON DELETE CASCADE,
  tag TEXT NOT NULL,
  PRIMARY KEY (tag, status_id));
CREATE TABLE IF NOT EXISTS groups (
  id INTEGER PRIMARY KEY,
  nickname TEXT NOT NULL UNIQUE COLLATE NOCASE,
  fullname TEXT NOT NULL DEFAULT '',
  description TEXT NOT NULL DEFAULT '',
  created_at INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS group_members (
  seq INTEGER PRIMARY KEY AUTOINCREMENT,
  group_id INTEGER NOT NULL REFERENCES groups(id) ON DELETE CASCADE,
  user_id INTEGER NOT NULL REFERENCES users(id) ON DELETE CASCADE,
  UNIQUE (group_id, user_id));
CREATE TABLE IF NOT EXISTS group_notices (
  group_id INTEGER NOT NULL REFERENCES groups(id) ON DELETE CASCADE,
  status_id INTEGER NOT NULL REFERENCES statuses(id) ON DELETE CASCADE,
  PRIMARY KEY (group_id, status_id));
)sql";

constexpr const char* kDropAll = R"sql(
DROP TABLE IF EXISTS group_notices; DROP TABLE IF EXISTS group_members; DROP TABLE IF EXISTS groups;
DROP TABLE IF EXISTS tags; DROP TABLE IF EXISTS short_links; DROP TABLE IF EXISTS photos; DROP TABLE IF EXISTS direct_messages;
DROP TABLE IF EXISTS blocks; DROP TABLE IF EXISTS favorites; DROP TABLE IF EXISTS follows; DROP TABLE IF EXISTS mentions;
DROP TABLE IF EXISTS statuses; DROP TABLE IF EXISTS users; DROP TABLE IF EXISTS meta;
)sql";

// A status's columns and, in the same row, what it is to the viewer (parameter viewer): marked a
// favorite, retweeted by them, and how often it was retweeted. Parameters are numbered, so that
// where the viewer's number stands in the text does not matter.
std::string statusColumns(int viewer) {
  const std::string v = "?" + std::to_string(viewer);
  return "s.id, s.user_id, s.text, s.source, s.created_at, s.in_reply_to_status_id, "
         "s.in_reply_to_user_id, s.in_reply_to_screen_name, s.retweet_of, s.lat, s.long, "
         "s.conversation_id, "
         "EXISTS (SELECT 1 FROM favorites WHERE user_id = " + v + " AND status_id = s.id), "
         "EXISTS (SELECT 1 FROM statuses r WHERE r.user_id = " + v + " AND r.retweet_of = s.id), "
         "(SELECT COUNT(*) FROM statuses r WHERE r.retweet_of = s.id)";
}

// A user's columns with their counts and what they are to the viewer (?2), the user's own
// parameter being ?1.
constexpr const char* kUserColumns =
    "u.id, u.screen_name, u.name, u.location, u.description, u.url, u.created_at, "
    "(SELECT COUNT(*) FROM follows WHERE followed_id = u.id), "
    "(SELECT COUNT(*) FROM follows WHERE follower_id = u.id), "
    "(SELECT COUNT(*) FROM statuses WHERE user_id = u.id), "
    "(SELECT COUNT(*) FROM favorites WHERE user_id = u.id), "
    "EXISTS (SELECT 1 FROM follows WHERE follower_id = ?2 AND followed_id = u.id), "
    "EXISTS (SELECT 1 FROM blocks WHERE blocker_id = ?2 AND blocked_id = u.id)";

constexpr int64_t kStatusIdStep = 1048576;
constexpr int64_t kFirstStatusId = 29000000000000000;
constexpr int64_t kMessageIdStep = 137;
constexpr int64_t kFirstMessageId = 3100000000;

// A timeline: where names its owner as ?1; then the bounds, the count and the viewer.
std::string statusSql(const std::string& where, const std::string& order = "s.id DESC") {
  return "SELECT " + statusColumns(5) + " FROM statuses s " + where +
         " AND s.id > ?2 AND s.id <= ?3 ORDER BY " + order + " LIMIT ?4";
}

// The query texts built from the fixed pieces above, made once.
const std::string kStatusById =
    "SELECT " + statusColumns(2) + " FROM statuses s WHERE s.id = ?1";
const std::string kLatestStatus = "SELECT " + statusColumns(2) +
                                  " FROM statuses s WHERE s.user_id = ?1 ORDER BY s.id DESC LIMIT 1";
// Lists of ids enter as one JSON array text.
const std::string kStatusesByIds = "SELECT " + statusColumns(2) +
                                   " FROM statuses s WHERE s.id IN (SELECT value FROM json_each(?1))";
const std::string kUsersByIds = std::string("SELECT ") + kUserColumns +
                                " FROM users u WHERE u.id IN (SELECT value FROM json_each(?1))";

std::string jsonArray(const std::vector<int64_t>& ids) {
  std::string text = "[";
  for (int64_t id : ids) {
    if (text.size() > 1) text += ',';
    text += std::to_string(id);
  }
  return text + "]";
}

const std::string kUserByName =
    std::string("SELECT ") + kUserColumns + " FROM users u WHERE u.screen_name = ?1";
const std::string kUserById =
    std::string("SELECT ") + kUserColumns + " FROM users u WHERE u.id = ?1";
const std::string kFriendsTimeline = statusSql(
    "WHERE (s.user_id = ?1 OR s.user_id IN (SELECT followed_id FROM follows WHERE follower_id = "
    "?1)) AND s.user_id NOT IN (SELECT blocked_id FROM blocks WHERE blocker_id = ?1)");
const std::string kMentions =
    statusSql("WHERE s.id IN (SELECT status_id FROM mentions WHERE user_id = ?1)");
const std::string kUserTimeline = statusSql("WHERE s.user_id = ?1");
const std::string kConversation = statusSql("WHERE s.conversation_id = ?1");
const std::string kPublicTimeline = statusSql("WHERE ?1 IS NOT NULL");
const std::string kTagTimeline =
    statusSql("WHERE s.id IN (SELECT status_id FROM tags WHERE tag = ?1)");
const std::string kGroupTimeline =
    statusSql("WHERE s.id IN (SELECT status_id FROM group_notices WHERE group_id = ?1)");
const std::string kFavorites =
    statusSql("JOIN favorites f ON f.status_id = s.id WHERE f.user_id = ?1", "f.seq DESC");

// Without a maxId the bound is the largest int64_t, which no id exceeds, so the SQL needs no
// second form.
int64_t upperBound(const TimelineQuery& q) { return q.maxId.value_or(INT64_MAX); }

// Takes an unsigned char because std::isalnum is undefined for negative values, which the bytes of
// non-ASCII text can be as plain char.
bool isNameChar(unsigned char c) { return std::isalnum(c) || c == '_'; }

// The lowest digit is found first, so each new one goes to the front: 71 gives "z" for the
// remainder 35, then "1", hence "1z". The do loop makes 0 come out as "0" instead of empty text.
// value must not be negative, since the remainder is an index.
std::string base36(int64_t value) {
  static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string out;
  do {
    out.insert(out.begin(), digits[value % 36]);
    value /= 36;
  } while (value > 0);
  return out;
}

// Works like base36, but case carries meaning: 10 is "a" and 36 is "A". Codes must therefore never
// be folded to one case.
std::string base62(int64_t value) {
  static const char digits[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string out;
  do {
    out.insert(out.begin(), digits[value % 62]);
    value /= 62;
  } while (value > 0);
  return out;
}

std::optional<User> readUser(Statement& st) {
  if (!st.step()) return std::nullopt;
  User user;
  user.id = st.integer(0);
  user.screenName = st.text(1);
  user.name = st.text(2);
  user.location = st.text(3);
  user.description = st.text(4);
  user.url = st.text(5);
  user.createdAt = st.integer(6);
  user.followersCount = st.integer(7);
  user.friendsCount = st.integer(8);
  user.statusesCount = st.integer(9);
  user.favouritesCount = st.integer(10);
  user.following = st.integer(11) != 0;
  user.blocking = st.integer(12) != 0;
  return user;
}

std::optional<User> userByName(Database& db, const std::string& screenName, int64_t viewer) {
  Statement st = db.prepare(kUserByName);
  st.bind(screenName).bind(viewer);
  return readUser(st);
}

std::optional<User> userById(Database& db, int64_t id, int64_t viewer) {
  Statement st = db.prepare(kUserById);
  st.bind(id).bind(viewer);
  return readUser(st);
}

std::vector<Status> readStatuses(Statement& st) {
  std::vector<Status> out;
  while (st.step()) {
    Status s;
    s.id = st.integer(0);
    s.userId = st.integer(1);
    s.text = st.text(2);
    s.source = st.text(3);
    s.createdAt = st.integer(4);
    s.inReplyToStatusId = st.optionalInteger(5);
    s.inReplyToUserId = st.optionalInteger(6);
    s.inReplyToScreenName = st.text(7);
    s.retweetOf = st.optionalInteger(8);
    s.latitude = st.optionalReal(9);
    s.longitude = st.optionalReal(10);
    s.conversationId = st.integer(11);
    s.favorited = st.integer(12) != 0;
    s.retweeted = st.integer(13) != 0;
    s.retweetCount = st.integer(14);
    out.push_back(std::move(s));
  }
  return out;
}

std::optional<Status> statusById(Database& db, int64_t id, int64_t viewer) {
  Statement st = db.prepare(kStatusById);
  st.bind(id).bind(viewer);
  auto list = readStatuses(st);
  if (list.empty()) return std::nullopt;
  return list.front();
}

bool followsOn(Database& db, int64_t follower, int64_t followed) {
  Statement st = db.prepare("SELECT 1 FROM follows WHERE follower_id = ? AND followed_id = ?");
  st.bind(follower).bind(followed);
  return st.step();
}

std::vector<Status> timeline(Database& db, const std::string& sql, int64_t owner, int64_t viewer,
                             const TimelineQuery& q) {
  Statement st = db.prepare(sql);
  st.bind(owner).bind(q.sinceId).bind(upperBound(q)).bind(q.count).bind(viewer);
  return readStatuses(st);
}

// The query must select id, sender, recipient, text and time in this order.
std::vector<DirectMessage> readMessages(Statement& st) {
  std::vector<DirectMessage> out;
  while (st.step()) {
    DirectMessage m;
    m.id = st.integer(0);
    m.senderId = st.integer(1);
    m.recipientId = st.integer(2);
    m.text = st.text(3);
    m.createdAt = st.integer(4);
    out.push_back(std::move(m));
  }
  return out;
}

std::optional<DirectMessage> messageById(Database& db, int64_t id) {
  Statement st = db.prepare(
      "SELECT id, sender_id, recipient_id, text, created_at FROM direct_messages WHERE id = ?");
  st.bind(id);
  auto list = readMessages(st);
  if (list.empty()) return std::nullopt;
  return list.front();
}

// Raises the counter stored under key and returns the new value. Reading and writing are two
// statements, so the caller must hold the write connection, or two callers could get the same
// number.
int64_t nextCounter(Database& db, const char* key, int64_t floor, int64_t step) {
  Statement read = db.prepare("SELECT value FROM meta WHERE key = ?");
  read.bind(key);
  int64_t last = read.step() ? read.integer(0) : 0;
  // With 500 stored, a floor of 300 and a step of 10 the result is 510; with a floor of 600 it is
  // 610. The floor matters for rows added with ids of their own, which do not move the counter.
  int64_t next = std::max(last, floor) + step;
  Statement write = db.prepare("INSERT OR REPLACE INTO meta (key, value) VALUES (?, ?)");
  write.bind(key).bind(next).run();
  return next;
}

// highestSql has one placeholder, the value to use for an empty table, where MAX is null. The
// highest id present becomes the floor, while the stored counter remembers deleted ids above it.
int64_t nextId(Database& db, const char* highestSql, int64_t first, const char* key, int64_t step) {
  Statement st = db.prepare(highestSql);
  st.bind(first);
  int64_t highest = st.step() ? st.integer(0) : first;
  return nextCounter(db, key, highest, step);
}

// In an empty database the first id is 29000000000000000 + 1048576 = 29000000001048576.
int64_t nextStatusId(Database& db) {
  return nextId(db, "SELECT COALESCE(MAX(id), ?) FROM statuses", kFirstStatusId, "last_status_id",
                kStatusIdStep);
}

// In an empty database the first id is 3100000000 + 137 = 3100000137.
int64_t nextMessageId(Database& db) {
  return nextId(db, "SELECT COALESCE(MAX(id), ?) FROM direct_messages", kFirstMessageId,
                "last_message_id", kMessageIdStep);
}

// Stores one row for each known user named in the text, which is what the mentions timeline
// selects by. In "hi @bob!" the sign is at 3, end stops at 7 and the name is the three characters
// from 4.
void recordMentions(Database& db, int64_t statusId, const std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '@') continue;
    // A name character before the sign means something like "joe@host", which mentions nobody.
    if (i > 0 && isNameChar(static_cast<unsigned char>(text[i - 1]))) continue;
    size_t end = i + 1;
    while (end < text.size() && isNameChar(static_cast<unsigned char>(text[end]))) ++end;
    if (end == i + 1) continue;
    // The SELECT finds no row for an unknown name, so nothing is inserted. OR IGNORE covers a user
    // named twice in one text, who would break the primary key.
    Statement st = db.prepare(
        "INSERT OR IGNORE INTO mentions (status_id, user_id) "
        "SELECT ?, id FROM users WHERE screen_name = ?");
    st.bind(statusId).bind(std::string_view(text).substr(i + 1, end - i - 1)).run();
    // The loop's own ++i then lands on the first character after the name.
    i = end - 1;
  }
}

// The words that follow a mark ("#" for tags, "!" for groups) where it starts a word, in lower
// case (ASCII): GNU social files tags and groups that way.
std::vector<std::string> markedWords(const std::string& text, char mark) {
  std::vector<std::string> words;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != mark) continue;
    if (i > 0 && isNameChar(static_cast<unsigned char>(text[i - 1]))) continue;
    size_t end = i + 1;
    while (end < text.size() && isNameChar(static_cast<unsigned char>(text[end]))) ++end;
    if (end == i + 1) continue;
    std::string word = text.substr(i + 1, end - i - 1);
    for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    words.push_back(std::move(word));
    i = end - 1;
  }
  return words;
}

// The tags of a status, and the groups it is addressed to where its author is a member.
void recordTagsAndGroups(Database& db, int64_t statusId, int64_t authorId,
                         const std::string& text) {
  for (const std::string& tag : markedWords(text, '#')) {
    db.prepare("INSERT OR IGNORE INTO tags (status_id, tag) VALUES (?, ?)")
        .bind(statusId)
        .bind(tag)
        .run();
  }
  for (const std::string& group : markedWords(text, '!')) {
    db.prepare(
          "INSERT OR IGNORE INTO group_notices (group_id, status_id) SELECT g.id, ? FROM groups g "
          "JOIN group_members m ON m.group_id = g.id WHERE g.nickname = ? AND m.user_id = ?")
        .bind(statusId)
        .bind(group)
        .bind(authorId)
        .run();
  }
}

// A reply joins the thread of the status it answers; any other status starts one of its own. The
// thread stays when a status in its middle is deleted.
int64_t conversationFor(Database& db, int64_t id, const Status& s) {
  if (!s.inReplyToStatusId) return id;
  Statement st = db.prepare("SELECT conversation_id FROM statuses WHERE id = ?");
  st.bind(*s.inReplyToStatusId);
  return st.step() ? st.integer(0) : id;
}

int64_t insertStatus(Database& db, int64_t id, const Status& s) {
  const int64_t conversation = conversationFor(db, id, s);
  Statement st = db.prepare(
      "INSERT INTO statuses (id, user_id, text, source, created_at, in_reply_to_status_id, "
      "in_reply_to_user_id, in_reply_to_screen_name, retweet_of, lat, long, conversation_id) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  st.bind(id)
      .bind(s.userId)
      .bind(s.text)
      .bind(s.source)
      .bind(s.createdAt)
      .bind(s.inReplyToStatusId)
      .bind(s.inReplyToUserId)
      .bind(s.inReplyToScreenName)
      .bind(s.retweetOf)
      .bind(s.latitude)
      .bind(s.longitude)
      .bind(conversation);
  if (!st.run()) return 0;
  // A native retweet does not mention anyone by itself; its original does.
  if (!s.retweetOf) {
    recordMentions(db, id, s.text);
    recordTagsAndGroups(db, id, s.userId, s.text);
  }
  return id;
}

}  // namespace

// Files made before threads were kept lack the column: each of their statuses starts a thread.
bool addConversations(Database& db) {
  Statement st =
      db.prepare("SELECT 1 FROM pragma_table_info('statuses') WHERE name = 'conversation_id'");
  if (!st.step() && !(db.exec("ALTER TABLE statuses ADD COLUMN conversation_id INTEGER") &&
                      db.exec("UPDATE statuses SET conversation_id = id"))) {
    return false;
  }
  return db.exec(
      "CREATE INDEX IF NOT EXISTS statuses_by_conversation ON statuses(conversation_id, id)");
}

bool Store::open(const std::string& path, std::string& error) {
  if (!pool_.open(path, error)) return false;
  auto db = pool_.write();
  if (!(*db).exec(kSchema) || !addConversations(*db)) {
    error = "cannot create the schema (is the file a database of this service?)";
    return false;
  }
  return true;
}

// Looks at users alone; ServiceServer::start seeds the demo data when this is true.
bool Store::isEmpty() {
  auto db = pool_.read();
  Statement st = (*db).prepare("SELECT COUNT(*) FROM users");
  return !st.step() || st.integer(0) == 0;
}

bool Store::reset() {
  auto lease = pool_.write();
  Database& db = *lease;
  db.exec("PRAGMA foreign_keys = OFF");
  bool ok = db.exec(kDropAll) && db.exec(kSchema) && addConversations(db);
  db.exec("PRAGMA foreign_keys = ON");
  return ok;
}

// On true the writer stays locked after the return, until endBulk. On false it is already unlocked
// and endBulk must not be called.
bool Store::beginBulk() {
  pool_.lockWriter();
  // IMMEDIATE takes SQLite's write lock now, so a busy database shows here and not at the first
  // insert.
  if (pool_.writer().exec("BEGIN IMMEDIATE")) return true;
  pool_.unlockWriter();
  return false;
}

bool Store::endBulk(bool commit) {
  bool ok = pool_.writer().exec(commit ? "COMMIT" : "ROLLBACK");
  pool_.changed();
  pool_.unlockWriter();
  return ok;
}

// An unknown name, an account without a password and a wrong password all give the same empty
// result.
std::optional<int64_t> Store::authenticate(const std::string& screenName,
                                           const std::string& password) {
  int64_t id = 0;
  std::string salt, hash;
  {
    auto db = pool_.read();
    Statement st =
        (*db).prepare("SELECT id, password_salt, password_hash FROM users WHERE screen_name = ?");
    st.bind(screenName);
    // addUser stores null for both columns when it gets no salt, and such an account cannot log
    // in.
    if (!st.step() || st.isNull(1) || st.isNull(2)) return std::nullopt;
    id = st.integer(0);
    salt = st.text(1);
    hash = st.text(2);
  }
  // The check itself needs no connection.
  if (!PasswordHash::verify(password, salt, hash)) return std::nullopt;
  return id;
}

std::optional<User> Store::userByName(const std::string& screenName, int64_t viewer) {
  auto db = pool_.read();
  // The qualified name reaches the free function; unqualified, the member of the same name would
  // hide it.
  return quorbit::service::userByName(*db, screenName, viewer);
}

std::optional<User> Store::userById(int64_t id, int64_t viewer) {
  auto db = pool_.read();
  return quorbit::service::userById(*db, id, viewer);
}

std::optional<Status> Store::status(int64_t id, int64_t viewer) {
  auto db = pool_.read();
  return statusById(*db, id, viewer);
}

std::optional<Status> Store::latestStatus(int64_t userId, int64_t viewer) {
  auto db = pool_.read();
  Statement st = (*db).prepare(kLatestStatus);
  st.bind(userId).bind(viewer);
  auto list = readStatuses(st);
  if (list.empty()) return std::nullopt;
  return list.front();
}

std::vector<Status> Store::statusesByIds(const std::vector<int64_t>& ids, int64_t viewer) {
  if (ids.empty()) return {};
  auto db = pool_.read();
  Statement st = (*db).prepare(kStatusesByIds);
  st.bind(jsonArray(ids)).bind(viewer);
  return readStatuses(st);
}

std::vector<User> Store::usersByIds(const std::vector<int64_t>& ids, int64_t viewer) {
  std::vector<User> users;
  if (ids.empty()) return users;
  auto db = pool_.read();
  Statement st = (*db).prepare(kUsersByIds);
  st.bind(jsonArray(ids)).bind(viewer);
  while (auto user = readUser(st)) users.push_back(std::move(*user));
  return users;
}

bool Store::follows(int64_t follower, int64_t followed) {
  auto db = pool_.read();
  return followsOn(*db, follower, followed);
}

// The viewer is also the owner, so the list is built from the viewer's own follows.
std::vector<Status> Store::friendsTimeline(int64_t viewer, const TimelineQuery& q) {
  auto db = pool_.read();
  return timeline(*db, kFriendsTimeline, viewer, viewer, q);
}

std::vector<Status> Store::conversation(int64_t conversationId, int64_t viewer,
                                        const TimelineQuery& q) {
  auto db = pool_.read();
  return timeline(*db, kConversation, conversationId, viewer, q);
}

std::vector<Status> Store::mentions(int64_t viewer, const TimelineQuery& q) {
  auto db = pool_.read();
  return timeline(*db, kMentions, viewer, viewer, q);
}

// Rows come from userId, while the favorited and retweeted flags are those of viewer.
std::vector<Status> Store::userTimeline(int64_t userId, int64_t viewer, const TimelineQuery& q) {
  auto db = pool_.read();
  return timeline(*db, kUserTimeline, userId, viewer, q);
}

std::vector<Status> Store::publicTimeline(int64_t viewer, const TimelineQuery& q) {
  auto db = pool_.read();
  return timeline(*db, kPublicTimeline, viewer, viewer, q);
}

std::vector<Status> Store::tagTimeline(const std::string& tag, int64_t viewer,
                                       const TimelineQuery& q) {
  std::string key = tag;
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  auto db = pool_.read();
  Statement st = (*db).prepare(kTagTimeline);
  st.bind(key).bind(q.sinceId).bind(upperBound(q)).bind(q.count).bind(viewer);
  return readStatuses(st);
}

std::vector<Status> Store::groupTimeline(int64_t groupId, int64_t viewer, const TimelineQuery& q) {
  auto db = pool_.read();
  return timeline(*db, kGroupTimeline, groupId, viewer, q);
}

std::vector<Status> Store::search(const std::string& words, int64_t offset, int64_t viewer,
                                  const TimelineQuery& q) {
  // The words are one pattern of LIKE, whose own wildcards they may hold as plain characters.
  std::string pattern = "%";
  for (char c : words) {
    if (c == '%' || c == '_' || c == '\\') pattern += '\\';
    pattern += c;
  }
  pattern += '%';
  auto db = pool_.read();
  Statement st = (*db).prepare("SELECT " + statusColumns(6) +
                               " FROM statuses s WHERE s.retweet_of IS NULL AND s.text LIKE ?1 "
                               "ESCAPE '\\' AND s.id > ?2 AND s.id <= ?3 ORDER BY s.id DESC "
                               "LIMIT ?4 OFFSET ?5");
  st.bind(pattern).bind(q.sinceId).bind(upperBound(q)).bind(q.count).bind(offset).bind(viewer);
  return readStatuses(st);
}

std::vector<Status> Store::favorites(int64_t viewer, const TimelineQuery& q) {
  auto db = pool_.read();
  return timeline(*db, kFavorites, viewer, viewer, q);
}

// Uses the same window as the timelines: sinceId itself is left out and maxId itself is included.
std::vector<DirectMessage> Store::received(int64_t viewer, const TimelineQuery& q) {
  auto db = pool_.read();
  Statement st = (*db).prepare(
      "SELECT id, sender_id, recipient_id, text, created_at FROM direct_messages "
      "WHERE recipient_id = ? AND id > ? AND id <= ? ORDER BY id DESC LIMIT ?");
  st.bind(viewer).bind(q.sinceId).bind(upperBound(q)).bind(q.count);
  return readMessages(st);
}

std::vector<DirectMessage> Store::sent(int64_t viewer, const TimelineQuery& q) {
  auto db = pool_.read();
  Statement st = (*db).prepare(
      "SELECT id, sender_id, recipient_id, text, created_at FROM direct_messages "
      "WHERE sender_id = ? AND id > ? AND id <= ? ORDER BY id DESC LIMIT ?");
  st.bind(viewer).bind(q.sinceId).bind(upperBound(q)).bind(q.count);
  return readMessages(st);
}

std::optional<DirectMessage> Store::directMessage(int64_t id) {
  auto db = pool_.read();
  return messageById(*db, id);
}

// With friends set it lists whom userId follows, otherwise who follows userId, newest follow
// first. total counts the whole list whatever the page, so a caller can tell whether more follows:
// of 23 entries, limit 10 and offset 20 give 3 users and a total of 23.
std::vector<User> Store::followPage(int64_t userId, bool friends, int64_t offset, int limit,
                                    int64_t viewer, int64_t& total) {
  auto lease = pool_.read();
  Database& db = *lease;
  const char* countSql = friends ? "SELECT COUNT(*) FROM follows WHERE follower_id = ?"
                                 : "SELECT COUNT(*) FROM follows WHERE followed_id = ?";
  Statement count = db.prepare(countSql);
  count.bind(userId);
  total = count.step() ? count.integer(0) : 0;

  const char* pageSql =
      friends ? "SELECT followed_id FROM follows WHERE follower_id = ? ORDER BY seq DESC "
                "LIMIT ? OFFSET ?"
              : "SELECT follower_id FROM follows WHERE followed_id = ? ORDER BY seq DESC "
                "LIMIT ? OFFSET ?";
  Statement page = db.prepare(pageSql);
  page.bind(userId).bind(limit).bind(offset);
  // The ids are collected first, so the page query is finished before userById runs its own
  // queries on the connection.
  std::vector<int64_t> ids;
  while (page.step()) ids.push_back(page.integer(0));
  std::vector<User> users;
  for (int64_t id : ids) {
    if (auto user = quorbit::service::userById(db, id, viewer)) users.push_back(std::move(*user));
  }
  return users;
}

// The caller picks the id. The counter does not move, but nextStatusId also looks at the highest
// id present and so stays above it.
int64_t Store::addStatusWithId(int64_t id, const Status& s) {
  auto db = pool_.write();
  return insertStatus(*db, id, s);
}

// A reply to a status that does not exist is still posted, just without the reply fields. Returns
// the new id, or 0 when the insert or the commit fails.
int64_t Store::createStatus(int64_t userId, const std::string& text, const std::string& source,
                            std::optional<int64_t> inReplyTo, std::optional<double> latitude,
                            std::optional<double> longitude, int64_t createdAt) {
  auto lease = pool_.write();
  Database& db = *lease;
  // Puts the counter, the status and its mentions into one commit. Declared after lease, it is
  // destroyed first, while the connection is still held.
  Transaction tx(db);
  Status s;
  s.userId = userId;
  s.text = text;
  s.source = source;
  s.createdAt = createdAt;
  s.latitude = latitude;
  s.longitude = longitude;
  // Author and screen name are taken from the target now and stored with the reply, so the reply
  // can still name them after the target is deleted.
  if (inReplyTo) {
    if (auto target = statusById(db, *inReplyTo, userId)) {
      s.inReplyToStatusId = target->id;
      s.inReplyToUserId = target->userId;
      if (auto author = quorbit::service::userById(db, target->userId, userId))
        s.inReplyToScreenName = author->screenName;
    }
  }
  int64_t id = insertStatus(db, nextStatusId(db), s);
  if (id == 0 || !tx.commit()) return 0;
  return id;
}

// out is filled only on Done. Mentions, favorites and retweets of the status go with it through
// the cascades.
WriteResult Store::destroyStatus(int64_t viewer, int64_t id, Status& out) {
  auto lease = pool_.write();
  Database& db = *lease;
  // Read before the delete, because the caller gets the status as it was.
  auto found = statusById(db, id, viewer);
  if (!found) return WriteResult::NotFound;
  if (found->userId != viewer) return WriteResult::Forbidden;
  Statement st = db.prepare("DELETE FROM statuses WHERE id = ?");
  st.bind(id);
  if (!st.run()) return WriteResult::Invalid;
  out = *found;
  return WriteResult::Done;
}

WriteResult Store::retweet(int64_t viewer, int64_t id, const std::string& source, int64_t createdAt,
                           Status& out) {
  auto lease = pool_.write();
  Database& db = *lease;
  auto original = statusById(db, id, viewer);
  if (!original) return WriteResult::NotFound;
  // Retweeting a retweet counts for the original: if 7 is a retweet of 5, retweeting 7 stores 5 in
  // retweet_of. The tests below must come after this step, so that they judge the original.
  if (original->retweetOf) {
    original = statusById(db, *original->retweetOf, viewer);
    if (!original) return WriteResult::NotFound;
  }
  // Also catches a viewer who retweets their own status by way of somebody else's retweet.
  if (original->userId == viewer) return WriteResult::Forbidden;
  // The flag was computed for this viewer, and the write lease is held from that read to the
  // insert.
  if (original->retweeted) return WriteResult::Duplicate;
  auto author = quorbit::service::userById(db, original->userId, viewer);
  if (!author) return WriteResult::NotFound;

  Transaction tx(db);
  Status s;
  s.userId = viewer;
  // The prefix can push a full-length text over the limit, so the end is cut. The whole text stays
  // with the original.
  s.text = utf8::shortenTo("RT @" + author->screenName + ": " + original->text, kMaxTextLength);
  s.source = source;
  s.createdAt = createdAt;
  s.retweetOf = original->id;
  int64_t newId = insertStatus(db, nextStatusId(db), s);
  if (newId == 0 || !tx.commit()) return WriteResult::Invalid;
  // Read again so that out carries the new id and the viewer's flags.
  out = *statusById(db, newId, viewer);
  return WriteResult::Done;
}

// Marking twice gives Duplicate, and removing a mark that is not there gives Invalid; in both
// cases out is left alone.
WriteResult Store::setFavorite(int64_t viewer, int64_t id, bool mark, Status& out) {
  auto lease = pool_.write();
  Database& db = *lease;
  auto found = statusById(db, id, viewer);
  if (!found) return WriteResult::NotFound;
  if (mark && found->favorited) return WriteResult::Duplicate;
  if (!mark && !found->favorited) return WriteResult::Invalid;
  // Both statements take the user and then the status, so one pair of binds serves either.
  Statement st = mark ? db.prepare("INSERT INTO favorites (user_id, status_id) VALUES (?, ?)")
                      : db.prepare("DELETE FROM favorites WHERE user_id = ? AND status_id = ?");
  st.bind(viewer).bind(id);
  if (!st.run()) return WriteResult::Invalid;
  // found still holds the flag from before the change, so the status is read once more.
  out = *statusById(db, id, viewer);
  return WriteResult::Done;
}

// Following oneself is Forbidden, a second follow is Duplicate, and ending a follow that does not
// exist is Invalid. other is not looked up here; an unknown id is left to the foreign key.
WriteResult Store::setFollow(int64_t viewer, int64_t other, bool follow) {
  auto lease = pool_.write();
  Database& db = *lease;
  if (viewer == other) return WriteResult::Forbidden;
  bool already = followsOn(db, viewer, other);
  if (follow && already) return WriteResult::Duplicate;
  if (!follow && !already) return WriteResult::Invalid;
  Statement st = follow
                     ? db.prepare("INSERT INTO follows (follower_id, followed_id) VALUES (?, ?)")
                     : db.prepare("DELETE FROM follows WHERE follower_id = ? AND followed_id = ?");
  st.bind(viewer).bind(other);
  return st.run() ? WriteResult::Done : WriteResult::Invalid;
}

// A block also ends the subscriptions both ways, as on the real server; unblocking does not bring
// them back.
WriteResult Store::setBlock(int64_t viewer, int64_t other, bool block) {
  auto lease = pool_.write();
  Database& db = *lease;
  if (viewer == other) return WriteResult::Forbidden;
  Transaction tx(db);
  if (block) {
    Statement add =
        db.prepare("INSERT OR IGNORE INTO blocks (blocker_id, blocked_id) VALUES (?, ?)");
    add.bind(viewer).bind(other);
    Statement unfollow = db.prepare(
        "DELETE FROM follows WHERE (follower_id = ?1 AND followed_id = ?2) OR "
        "(follower_id = ?2 AND followed_id = ?1)");
    unfollow.bind(viewer).bind(other);
    if (!add.run() || !unfollow.run()) return WriteResult::Invalid;
  } else {
    Statement remove = db.prepare("DELETE FROM blocks WHERE blocker_id = ? AND blocked_id = ?");
    remove.bind(viewer).bind(other);
    if (!remove.run()) return WriteResult::Invalid;
  }
  return tx.commit() ? WriteResult::Done : WriteResult::Invalid;
}

int64_t Store::createDirectMessage(int64_t sender, int64_t recipient, const std::string& text,
                                   int64_t createdAt) {
  auto lease = pool_.write();
  Database& db = *lease;
  Transaction tx(db);
  // The braces fill the fields in the order of the struct. Taking the id writes the counter, so it
  // has to happen inside tx.
  DirectMessage m{nextMessageId(db), sender, recipient, text, createdAt};
  // Leases the writer again while lease is held, so it needs a pool that lets the holding thread
  // take it twice.
  addDirectMessageWithId(m);
  if (!tx.commit()) return 0;
  return m.id;
}

// Either side may delete. Sender and recipient share one row, so the message disappears for both.
WriteResult Store::destroyDirectMessage(int64_t viewer, int64_t id, DirectMessage& out) {
  auto lease = pool_.write();
  Database& db = *lease;
  auto found = messageById(db, id);
  if (!found) return WriteResult::NotFound;
  if (found->senderId != viewer && found->recipientId != viewer) return WriteResult::Forbidden;
  Statement st = db.prepare("DELETE FROM direct_messages WHERE id = ?");
  st.bind(id);
  if (!st.run()) return WriteResult::Invalid;
  out = *found;
  return WriteResult::Done;
}

// The id comes from the caller. Returns 0 when the row is refused, for example because the screen
// name is taken in another case.
int64_t Store::addUser(const User& user, const std::string& salt, const std::string& hash) {
  auto db = pool_.write();
  Statement st = (*db).prepare(
      "INSERT INTO users (id, screen_name, name, location, description, url, created_at, "
      "password_salt, password_hash) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
  st.bind(user.id)
      .bind(user.screenName)
      .bind(user.name)
      .bind(user.location)
      .bind(user.description)
      .bind(user.url)
      .bind(user.createdAt);
  // The salt decides for both columns, so they are null together or set together.
  if (salt.empty()) {
    st.bindNull().bindNull();
  } else {
    st.bindBlob(salt).bindBlob(hash);
  }
  return st.run() ? user.id : 0;
}

// A repeated follow is ignored and keeps its first seq, so its place in the lists does not change.
void Store::addFollow(int64_t follower, int64_t followed) {
  auto db = pool_.write();
  Statement st =
      (*db).prepare("INSERT OR IGNORE INTO follows (follower_id, followed_id) VALUES (?, ?)");
  st.bind(follower).bind(followed).run();
}

// As with follows, a repeated mark keeps its first place in the favorites order.
void Store::addFavorite(int64_t userId, int64_t statusId) {
  auto db = pool_.write();
  Statement st =
      (*db).prepare("INSERT OR IGNORE INTO favorites (user_id, status_id) VALUES (?, ?)");
  st.bind(userId).bind(statusId).run();
}

// Stores the id of m as given; nextMessageId later counts on from the highest one present.
void Store::addDirectMessageWithId(const DirectMessage& m) {
  auto db = pool_.write();
  Statement st = (*db).prepare(
      "INSERT INTO direct_messages (id, sender_id, recipient_id, text, created_at) "
      "VALUES (?, ?, ?, ?, ?)");
  st.bind(m.id).bind(m.senderId).bind(m.recipientId).bind(m.text).bind(m.createdAt).run();
}

// Moves the counter before any photo is stored, so an id that is never used is not given out
// again. The first is 2176782336 + 7919 = 2176790255, written "100063z".
std::string Store::nextPhotoId() {
  auto db = pool_.write();
  // Seven base-36 digits from a counter that starts well into the range, so ids look alike.
  return base36(nextCounter(*db, "last_photo", 2176782336, 7919));
}

// Expects an id from nextPhotoId; one that is already stored makes the insert fail and the result
// false.
bool Store::addPhoto(const Photo& photo, int64_t userId, int64_t createdAt) {
  auto db = pool_.write();
  Statement st = (*db).prepare(
      "INSERT INTO photos (id, user_id, created_at, content_type, full, thumb) "
      "VALUES (?, ?, ?, ?, ?, ?)");
  st.bind(photo.id).bind(userId).bind(createdAt).bind(photo.contentType);
  st.bindBlob(photo.full).bindBlob(photo.thumb);
  return st.run();
}

std::optional<Photo> Store::photo(const std::string& id) {
  auto db = pool_.read();
  Statement st = (*db).prepare("SELECT id, content_type, full, thumb FROM photos WHERE id = ?");
  st.bind(id);
  if (!st.step()) return std::nullopt;
  // The braces fill the members by position, so the SELECT must keep this column order.
  return Photo{st.text(0), st.text(1), st.text(2), st.text(3)};
}

// The same address gets the same code each time. Search and insert share one write lease, so two
// callers with the same new address cannot both find it absent.
std::string Store::shorten(const std::string& longUrl) {
  auto lease = pool_.write();
  Database& db = *lease;
  Statement find = db.prepare("SELECT code FROM short_links WHERE long_url = ?");
  find.bind(longUrl);
  if (find.step()) return find.text(0);
  // The first code comes from 916132832 + 104729 = 916237561, written "100rfb".
  std::string code = base62(nextCounter(db, "last_short", 916132832, 104729));
  Statement add = db.prepare("INSERT INTO short_links (code, long_url) VALUES (?, ?)");
  add.bind(code).bind(longUrl).run();
  return code;
}

// The code must match exactly, including case; an unknown one gives an empty result.
std::optional<std::string> Store::expand(const std::string& code) {
  auto db = pool_.read();
  Statement st = (*db).prepare("SELECT long_url FROM short_links WHERE code = ?");
  st.bind(code);
  if (!st.step()) return std::nullopt;
  return st.text(0);
}

}  // namespace quorbit::service
