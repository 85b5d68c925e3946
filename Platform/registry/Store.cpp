// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/registry/Store.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <vector>

#include "Platform/base/Text.h"
#include "Platform/registry/Watch.h"

namespace registry {
namespace {

// Written to the meta table and compared by checkExisting. A different tag here makes existing
// files count as unusable, so they would be moved aside and replaced by an empty store.
constexpr const char* kSchemaTag = "quorbit-registry-1";
constexpr int kBusyTimeoutMs = 5000;

// The fixed roots carry the ids of Root, so a key id never needs a lookup for them. An existing
// file must hold this schema to the letter (see checkExisting): a change here needs a new
// kSchemaTag and a way to carry the older files over, or they are set aside as unusable.
constexpr const char* kSchema = R"sql(
CREATE TABLE meta(k TEXT PRIMARY KEY, v TEXT NOT NULL);
CREATE TABLE keys(
  id INTEGER PRIMARY KEY,
  parent INTEGER REFERENCES keys(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  fold TEXT NOT NULL);
CREATE UNIQUE INDEX keys_by_parent ON keys(parent, fold);
CREATE TABLE vals(
  key INTEGER NOT NULL REFERENCES keys(id) ON DELETE CASCADE,
  name TEXT NOT NULL,
  fold TEXT NOT NULL,
  type INTEGER NOT NULL,
  data BLOB NOT NULL,
  PRIMARY KEY(key, fold));
INSERT INTO keys(id, parent, name, fold) VALUES(1, NULL, 'HKEY_CURRENT_USER', 'hkey_current_user');
INSERT INTO keys(id, parent, name, fold) VALUES(2, NULL, 'HKEY_LOCAL_MACHINE', 'hkey_local_machine');
)sql";

// Names compare without case, as the platform's do.
std::string fold(std::u16string_view name) {
  // The result is what the fold columns hold, so a change in the lowering would leave names in
  // existing files unmatched.
  std::u16string lowered(name);
  for (char16_t& c : lowered) c = text::toLowerInvariant(c);
  return text::toUtf8(lowered);
}

// Whether an error of opening or checking the file means that the file itself cannot serve as a
// store. Only what passes or lies outside the file leaves it in place: a lock another process
// holds, memory, a full disk, an interruption. Everything else that SQLite answers to the store's
// own fixed statements says the file cannot be read or written: besides the plain cases (not a
// database, damaged pages, a read-only file) also SQLITE_ERROR, which is what a file of a newer or
// damaged format ("unsupported file format") or an unreadable schema gives.
bool isUnusable(int rc) {
  switch (rc & 0xFF) {
    case SQLITE_OK:
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_FULL:
    case SQLITE_INTERRUPT:
      return false;
    default:
      return true;
  }
}

// The store's tables, indexes and the rest as sqlite_master describes them, one line each in name
// order; SQLite's own (autoindexes, statistics) left out. Empty when it cannot be read.
std::string schemaText(sqlite3* db, int& rc) {
  sqlite3_stmt* stmt = nullptr;
  rc = sqlite3_prepare_v2(db,
                          "SELECT type, name, tbl_name, sql FROM sqlite_master "
                          "WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name",
                          -1, &stmt, nullptr);
  if (rc != SQLITE_OK) return {};
  std::string text;
  while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    for (int col = 0; col < 4; ++col) {
      const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
      text += p ? p : "";
      text += '\x1f';
    }
    text += '\n';
  }
  sqlite3_finalize(stmt);
  if (rc == SQLITE_DONE) rc = SQLITE_OK;
  return rc == SQLITE_OK ? text : std::string();
}

// What a new store's schema looks like, made once in memory.
const std::string& expectedSchemaText() {
  static const std::string text = [] {
    sqlite3* db = nullptr;
    std::string made;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
        sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) == SQLITE_OK) {
      int rc = SQLITE_OK;
      made = schemaText(db, rc);
    }
    sqlite3_close(db);
    return made;
  }();
  return text;
}

// A statement prepared for one use, or a cached one borrowed and reset for the next use.
class Statement {
 public:
  // When preparing fails, stmt_ stays null and step() returns SQLITE_MISUSE, neither SQLITE_ROW
  // nor SQLITE_DONE, so callers land in their error branch.
  Statement(sqlite3* db, const char* sql) : owned_(true) {
    rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
  }
  explicit Statement(sqlite3_stmt* cached)
      : stmt_(cached), rc_(cached ? SQLITE_OK : SQLITE_ERROR), owned_(false) {}
  ~Statement() {
    // A borrowed statement goes back reset and unbound, so that no read stays open and no old
    // parameter reaches the next use. The same cached statement must not be borrowed twice at
    // once, because both users would share one cursor.
    if (owned_) {
      sqlite3_finalize(stmt_);
    } else if (stmt_) {
      sqlite3_reset(stmt_);
      sqlite3_clear_bindings(stmt_);
    }
  }
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool ok() const { return rc_ == SQLITE_OK; }
  int prepareResult() const { return rc_; }
  void bind(int i, std::int64_t v) { sqlite3_bind_int64(stmt_, i, v); }
  void bind(int i, const std::string& s) {
    sqlite3_bind_text(stmt_, i, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
  }
  void bindBlob(int i, const std::uint8_t* data, std::size_t size) {
    // A zero-length blob still has to be a blob, not NULL.
    static const std::uint8_t kEmpty = 0;
    sqlite3_bind_blob(stmt_, i, size ? data : &kEmpty, static_cast<int>(size), SQLITE_TRANSIENT);
  }
  int step() { return sqlite3_step(stmt_); }
  std::int64_t int64(int col) { return sqlite3_column_int64(stmt_, col); }
  std::string textAt(int col) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, col));
    return p ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, col))) : "";
  }
  std::vector<std::uint8_t> blob(int col) {
    const auto* p = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt_, col));
    const int n = sqlite3_column_bytes(stmt_, col);
    return p ? std::vector<std::uint8_t>(p, p + n) : std::vector<std::uint8_t>();
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
  int rc_;
  bool owned_;
};

bool validName(std::u16string_view name, std::size_t maxChars) { return name.size() <= maxChars; }

// Splits a backslash-separated path; false for an empty or over-long component.
bool splitPath(std::u16string_view path, std::vector<std::u16string_view>& parts) {
  // The parts are views into path, which must outlive them. An empty path succeeds with no parts
  // and so names the start key itself; "A\B" gives two parts, and "A\" fails because its last part
  // is empty.
  parts.clear();
  if (path.empty()) return true;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = path.find(u'\\', start);
    const std::u16string_view part = path.substr(
        start, end == std::u16string_view::npos ? std::u16string_view::npos : end - start);
    if (part.empty() || !validName(part, kMaxKeyNameChars)) return false;
    parts.push_back(part);
    if (end == std::u16string_view::npos) return true;
    start = end + 1;
  }
}

std::string utcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm fields{};
  gmtime_r(&now, &fields);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &fields);
  return buf;
}

bool exists(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

// The registry file is created private to the user before SQLite opens it; SQLite gives its WAL and
// shared-memory files the same mode.
bool ensurePrivateFile(const std::string& path) {
  // O_NOFOLLOW refuses a path whose last component is a symbolic link. The mode given here applies
  // only to a new file, so fchmod also narrows one that already existed.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  ::fchmod(fd, 0600);
  ::close(fd);
  return true;
}

}  // namespace

std::shared_ptr<Store> Store::open(const std::string& path) {
  std::shared_ptr<Store> store(new Store(path));
  Attempt attempt = store->tryOpen();
  // Only an Unusable file is moved aside; after Failed it stays in place. The handle is closed
  // before the rename, so that SQLite does not hold the old file or its journals while they move.
  if (attempt == Attempt::Unusable) {
    store->closeDb();
    if (store->setFileAside()) {
      attempt = store->tryOpen();
      if (attempt == Attempt::Ok) store->state_ = OpenState::Recovered;
    }
  }
  if (attempt != Attempt::Ok) {
    store->closeDb();
    store->state_ = OpenState::Failed;
  }
  return store;
}

Store::~Store() { closeDb(); }

void Store::closeDb() {
  // Statements are finalised first, since sqlite3_close_v2 would otherwise keep the connection
  // alive until the last one is gone. Clearing both members lets this run twice, as it does when a
  // failed open is followed by the destructor.
  for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
  statements_.clear();
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

sqlite3_stmt* Store::cached(const char* sql) {
  auto found = statements_.find(sql);
  if (found != statements_.end()) return found->second;
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
    return nullptr;
  }
  statements_.emplace(sql, stmt);
  return stmt;
}

Store::Attempt Store::tryOpen() {
  // When the open fails but something is there, such as a link or a directory, it can be moved
  // aside, hence Unusable. When nothing is there, as with a missing folder, moving would not help
  // and the attempt is Failed.
  if (!ensurePrivateFile(path_)) return exists(path_) ? Attempt::Unusable : Attempt::Failed;
  const int rc =
      sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr);
  if (rc != SQLITE_OK) return isUnusable(rc) ? Attempt::Unusable : Attempt::Failed;
  sqlite3_extended_result_codes(db_, 0);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);
  return prepareSchema();
}

Store::Attempt Store::prepareSchema() {
  auto verdict = [](int rc) { return isUnusable(rc) ? Attempt::Unusable : Attempt::Failed; };
  // SQLite normally leaves foreign keys off and the setting belongs to the connection, so it is
  // made at each open. Without it deleteSubkey would leave orphaned keys and values behind.
  int rc = sqlite3_exec(db_, "PRAGMA foreign_keys=ON", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return verdict(rc);
  // Look before writing anything: a file that turns out not to be ours is set aside unchanged.
  const Attempt existing = checkExisting();
  if (existing != Attempt::Ok) return existing;
  rc = sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL", nullptr, nullptr,
                    nullptr);
  if (rc != SQLITE_OK) return verdict(rc);
  if (state_ == OpenState::Opened) return Attempt::Ok;
  // Two processes starting at once must not both create the schema.
  rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return verdict(rc);
  // Counted again now that the write lock is held, because another process may have filled the
  // file since checkExisting found it empty.
  Statement count(db_, "SELECT count(*) FROM sqlite_master");
  const bool empty = count.ok() && count.step() == SQLITE_ROW && count.int64(0) == 0;
  rc = SQLITE_OK;
  if (empty) {
    rc = sqlite3_exec(db_, kSchema, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
      Statement tag(db_, "INSERT INTO meta(k, v) VALUES('schema', ?)");
      tag.bind(1, std::string(kSchemaTag));
      rc = tag.step() == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db_);
    }
  }
  sqlite3_exec(db_, rc == SQLITE_OK ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return verdict(rc);
  if (!empty) {
    // Another process made the schema meanwhile; check it as any existing file.
    state_ = OpenState::Failed;
    // The state was reset so that Opened can only come from this check. Ok with any other state
    // means the file still looks empty, which is reported as Failed.
    const Attempt again = checkExisting();
    return again != Attempt::Ok          ? again
           : state_ == OpenState::Opened ? Attempt::Ok
                                         : Attempt::Failed;
  }
  state_ = OpenState::Created;
  return Attempt::Ok;
}

// Ok with state Opened for a sound store of ours, Ok with the state unchanged for an empty file.
Store::Attempt Store::checkExisting() {
  bool empty = false;
  const Attempt readable = checkReadable(empty);
  if (readable != Attempt::Ok || empty) return readable;
  // The reading's statements are all finished here, so the trial write has a transaction of its
  // own (inside a read, SQLite would refuse the write lock at once instead of waiting for it).
  const Attempt writable = checkWritable();
  if (writable != Attempt::Ok) return writable;
  state_ = OpenState::Opened;
  return Attempt::Ok;
}

// Ok for a store of ours that reads soundly, or (with empty set) an empty file.
Store::Attempt Store::checkReadable(bool& empty) {
  auto verdict = [](int rc) { return isUnusable(rc) ? Attempt::Unusable : Attempt::Failed; };
  Statement count(db_, "SELECT count(*) FROM sqlite_master");
  if (!count.ok()) return verdict(count.prepareResult());
  if (count.step() != SQLITE_ROW) return verdict(sqlite3_errcode(db_));
  empty = count.int64(0) == 0;
  if (empty) return Attempt::Ok;
  // Tables of someone else's database, or of another layout, are not ours to reuse.
  Statement tag(db_, "SELECT v FROM meta WHERE k = 'schema'");
  if (!tag.ok()) return verdict(tag.prepareResult());
  const int rc = tag.step();
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return verdict(rc);
  if (rc == SQLITE_DONE || tag.textAt(0) != kSchemaTag) return Attempt::Unusable;
  Statement check(db_, "PRAGMA quick_check");
  if (!check.ok() || check.step() != SQLITE_ROW || check.textAt(0) != "ok") {
    return Attempt::Unusable;
  }
  // A schema whose text was changed passes the integrity check and still reads, but writes then
  // fail ("foreign key mismatch") or keep no longer to the layout.
  int rc2 = SQLITE_OK;
  const std::string schema = schemaText(db_, rc2);
  if (rc2 != SQLITE_OK) return verdict(rc2);
  if (expectedSchemaText().empty() || schema != expectedSchemaText()) return Attempt::Unusable;
  return Attempt::Ok;
}

// A change of every kind the store makes, rolled back: a key, a value below it, and the key's
// delete through the cascade. A lock held elsewhere tells nothing about the file: then it counts
// as writable.
Store::Attempt Store::checkWritable() {
  int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return isUnusable(rc) ? Attempt::Unusable : Attempt::Ok;
  // The key's name holds a control character, which no key of the program's has.
  rc = sqlite3_exec(db_,
                    "INSERT INTO keys(parent, name, fold) VALUES(1, char(1), char(1));"
                    "INSERT INTO vals(key, name, fold, type, data) "
                    "VALUES(last_insert_rowid(), 'check', 'check', 4, x'00000000');"
                    "DELETE FROM keys WHERE parent = 1 AND fold = char(1);",
                    nullptr, nullptr, nullptr);
  sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK) return Attempt::Ok;
  return isUnusable(rc) ? Attempt::Unusable : Attempt::Ok;
}

bool Store::setFileAside() {
  // The stamp counts whole seconds, so a second file set aside within the same second gets "-1"
  // appended and the next one "-2".
  const std::string base = path_ + ".corrupt-" + utcStamp();
  std::string target = base;
  for (int n = 1; exists(target) && n < 100; ++n) target = base + "-" + std::to_string(n);
  if (std::rename(path_.c_str(), target.c_str()) != 0) return false;
  // A journal left beside the bad file belongs to it, never to the new store.
  for (const char* suffix : {"-wal", "-shm"}) {
    const std::string side = path_ + suffix;
    if (exists(side) && std::rename(side.c_str(), (target + suffix).c_str()) != 0) {
      ::unlink(side.c_str());
    }
  }
  setAside_ = target;
  return true;
}

HRESULT Store::exec(const char* sql) {
  return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK ? S_OK : E_FAIL;
}

HRESULT Store::beginChange() {
  if (!db_) return E_FAIL;
  // Inside a batch the change joins the open transaction, and changed_ is left alone so that it
  // still covers the batch's earlier writes.
  if (batchDepth_ > 0) return S_OK;
  changed_ = false;
  return exec("BEGIN IMMEDIATE");
}

HRESULT Store::endChange(bool ok) {
  if (batchDepth_ > 0) return ok ? S_OK : E_FAIL;
  if (!ok) {
    exec("ROLLBACK");
    return E_FAIL;
  }
  if (FAILED(exec("COMMIT"))) {
    exec("ROLLBACK");
    return E_FAIL;
  }
  return S_OK;
}

HRESULT Store::beginBatch() {
  // The mutex stays locked until the matching endBatch, so other threads wait for the whole batch
  // and the same thread has to end it. That thread's own calls lock again on top, which needs a
  // recursive mutex.
  mutex_.lock();
  if (!db_) {
    mutex_.unlock();
    return E_FAIL;
  }
  if (batchDepth_ == 0) {
    if (FAILED(exec("BEGIN IMMEDIATE"))) {
      mutex_.unlock();
      return E_FAIL;
    }
    changed_ = false;
    abandoned_ = false;
  }
  ++batchDepth_;
  return S_OK;
}

HRESULT Store::endBatch(bool keep) {
  if (batchDepth_ == 0) return E_UNEXPECTED;
  // One rollback at any depth abandons the whole transaction, since nested batches share it. For
  // example, begin twice: the inner rollback returns S_OK at depth 1, then the outer commit
  // reaches depth 0, runs ROLLBACK and returns E_FAIL.
  if (!keep) abandoned_ = true;
  HRESULT hr = S_OK;
  bool notify = false;
  if (--batchDepth_ == 0) {
    if (abandoned_) {
      exec("ROLLBACK");
      hr = keep ? E_FAIL : S_OK;
    } else if (FAILED(exec("COMMIT"))) {
      exec("ROLLBACK");
      hr = E_FAIL;
    }
    notify = SUCCEEDED(hr) && changed_ && !abandoned_;
  }
  // Each beginBatch locked once, so each level unlocks once. Watchers are told only afterwards, so
  // that they do not run while this thread holds the store.
  mutex_.unlock();
  if (notify) detail::valuesChanged();
  return hr;
}

HRESULT Store::findKey(KeyId parent, std::u16string_view path, bool create, KeyId& id) {
  std::vector<std::u16string_view> parts;
  if (!splitPath(path, parts)) return E_INVALIDARG;
  bool notify = false;
  HRESULT hr = S_OK;
  {
    std::lock_guard lock(mutex_);
    if (!db_) return E_FAIL;
    if (create && FAILED(beginChange())) return E_FAIL;
    bool ok = true;
    KeyId current = parent;
    {
      // The start key is checked even for an empty path, so opening relative to a key whose row is
      // gone fails with E_KEY_DELETED. The inner scope gives the statement back before the walk
      // begins.
      Statement exists(cached("SELECT 1 FROM keys WHERE id = ?"));
      exists.bind(1, current);
      if (exists.step() != SQLITE_ROW) {
        ok = false;
        hr = E_KEY_DELETED;
      }
    }
    for (std::size_t i = 0; ok && i < parts.size(); ++i) {
      // Each part is looked up under the id found for the one before. Creating "A\B" from root 1,
      // where A has id 5: the first lookup gives 5, the second finds no row, so B is inserted with
      // parent 5 and its new row id becomes current.
      const std::string folded = fold(parts[i]);
      Statement find(cached("SELECT id FROM keys WHERE parent = ? AND fold = ?"));
      find.bind(1, current);
      find.bind(2, folded);
      const int rc = find.step();
      if (rc == SQLITE_ROW) {
        current = find.int64(0);
      } else if (rc == SQLITE_DONE && create) {
        Statement insert(cached("INSERT INTO keys(parent, name, fold) VALUES(?, ?, ?)"));
        insert.bind(1, current);
        insert.bind(2, text::toUtf8(parts[i]));
        insert.bind(3, folded);
        ok = insert.step() == SQLITE_DONE;
        current = sqlite3_last_insert_rowid(db_);
        changed_ = true;
        if (!ok) hr = E_FAIL;
      } else {
        ok = false;
        hr = rc == SQLITE_DONE ? E_NOT_FOUND : E_FAIL;
      }
    }
    if (create) {
      // Outside a batch, changed_ tells whether a key was really inserted: create on a path that
      // exists writes nothing and wakes no watcher. Inside a batch the notice is left to endBatch.
      const bool writing = changed_;
      const HRESULT end = endChange(ok);
      if (ok && FAILED(end)) hr = end;
      notify = ok && SUCCEEDED(end) && writing && batchDepth_ == 0;
    }
    if (SUCCEEDED(hr)) id = current;
  }
  if (notify) detail::valuesChanged();
  return hr;
}

HRESULT Store::keyExists(KeyId id) {
  std::lock_guard lock(mutex_);
  if (!db_) return E_FAIL;
  Statement exists(cached("SELECT 1 FROM keys WHERE id = ?"));
  exists.bind(1, id);
  const int rc = exists.step();
  return rc == SQLITE_ROW ? S_OK : rc == SQLITE_DONE ? E_KEY_DELETED : E_FAIL;
}

HRESULT Store::query(KeyId key, std::u16string_view name, RawValue& value) {
  if (!validName(name, kMaxValueNameChars)) return E_INVALIDARG;
  std::lock_guard lock(mutex_);
  if (!db_) return E_FAIL;
  Statement find(cached("SELECT type, data FROM vals WHERE key = ? AND fold = ?"));
  find.bind(1, key);
  find.bind(2, fold(name));
  const int rc = find.step();
  if (rc == SQLITE_DONE) return E_NOT_FOUND;
  if (rc != SQLITE_ROW) return E_FAIL;
  value.type = static_cast<ValueType>(find.int64(0));
  value.bytes = find.blob(1);
  return S_OK;
}

HRESULT Store::set(KeyId key, std::u16string_view name, ValueType type, const std::uint8_t* data,
                   std::size_t size) {
  if (!validName(name, kMaxValueNameChars) || size > kMaxValueBytes || (size && !data)) {
    return E_INVALIDARG;
  }
  bool notify = false;
  HRESULT hr;
  {
    std::lock_guard lock(mutex_);
    if (FAILED(beginChange())) return E_FAIL;
    // Checked first because an insert under a deleted key would break the foreign key and fail
    // like any other error; this way the caller gets E_KEY_DELETED.
    Statement exists(cached("SELECT 1 FROM keys WHERE id = ?"));
    exists.bind(1, key);
    const bool present = exists.step() == SQLITE_ROW;
    bool ok = present;
    if (present) {
      Statement put(
          cached("INSERT INTO vals(key, name, fold, type, data) VALUES(?, ?, ?, ?, ?) "
                 "ON CONFLICT(key, fold) DO UPDATE SET "
                 "name = excluded.name, type = excluded.type, data = excluded.data"));
      put.bind(1, key);
      put.bind(2, text::toUtf8(name));
      put.bind(3, fold(name));
      put.bind(4, static_cast<std::int64_t>(type));
      put.bindBlob(5, data, size);
      ok = put.step() == SQLITE_DONE;
      changed_ = changed_ || ok;
    }
    hr = endChange(ok);
    if (!present) hr = E_KEY_DELETED;
    notify = SUCCEEDED(hr) && batchDepth_ == 0;
  }
  if (notify) detail::valuesChanged();
  return hr;
}

HRESULT Store::eraseNamed(const char* eraseSql, KeyId key, std::u16string_view name) {
  bool notify = false;
  HRESULT hr;
  {
    std::lock_guard lock(mutex_);
    if (FAILED(beginChange())) return E_FAIL;
    Statement erase(cached(eraseSql));
    erase.bind(1, key);
    erase.bind(2, fold(name));
    const bool ok = erase.step() == SQLITE_DONE;
    // sqlite3_changes counts the rows the DELETE itself matched, not those removed by the cascade,
    // so a subkey with a large tree counts as 1. Zero rows is no failure of the statement, but it
    // reports E_NOT_FOUND and wakes no watcher.
    const bool found = ok && sqlite3_changes(db_) > 0;
    changed_ = changed_ || found;
    hr = endChange(ok);
    if (SUCCEEDED(hr) && !found) hr = E_NOT_FOUND;
    notify = SUCCEEDED(hr) && batchDepth_ == 0;
  }
  if (notify) detail::valuesChanged();
  return hr;
}

HRESULT Store::deleteValue(KeyId key, std::u16string_view name) {
  if (!validName(name, kMaxValueNameChars)) return E_INVALIDARG;
  return eraseNamed("DELETE FROM vals WHERE key = ? AND fold = ?", key, name);
}

HRESULT Store::deleteSubkey(KeyId key, std::u16string_view name) {
  if (name.empty() || name.find(u'\\') != std::u16string_view::npos ||
      !validName(name, kMaxKeyNameChars)) {
    return E_INVALIDARG;
  }
  // Foreign keys cascade the delete through every level below and all their values.
  return eraseNamed("DELETE FROM keys WHERE parent = ? AND fold = ?", key, name);
}

HRESULT Store::enumSubkey(KeyId key, std::uint32_t index, std::u16string& name) {
  std::lock_guard lock(mutex_);
  if (!db_) return E_FAIL;
  // The index counts in folded-name order at the time of the call. After deleting index 0 of a, b,
  // c, index 1 is c and b is skipped, so deleting all subkeys means asking for index 0 each time.
  Statement list(cached("SELECT name FROM keys WHERE parent = ? ORDER BY fold LIMIT 1 OFFSET ?"));
  list.bind(1, key);
  list.bind(2, static_cast<std::int64_t>(index));
  const int rc = list.step();
  if (rc == SQLITE_DONE) return E_NO_MORE_ITEMS;
  if (rc != SQLITE_ROW) return E_FAIL;
  name = text::fromUtf8(list.textAt(0));
  return S_OK;
}

}  // namespace registry
