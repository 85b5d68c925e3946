// SPDX-License-Identifier: GPL-3.0-or-later
#include "Service/Database.h"

#include <chrono>
#include <thread>

namespace quorbit::service {

namespace {

// Cached statements beyond this many are prepared for each use; the code holds far fewer texts.
constexpr size_t kMaxCachedStatements = 128;

// Waits for a lock that another connection holds: the service's writer holds its locks for well
// under a millisecond, so the first waits are short naps; it gives up after about two seconds.
int waitForLock(void*, int attempt) {
  constexpr int kShortNaps = 20;
  constexpr int kLongNaps = 2000;
  // Twenty naps of 50 microseconds make 1 ms, then 2000 naps of 1 ms make the two seconds.
  // Returning 0 lets SQLite report the database as busy; 1 makes it try again.
  if (attempt >= kShortNaps + kLongNaps) return 0;
  std::this_thread::sleep_for(std::chrono::microseconds(attempt < kShortNaps ? 50 : 1000));
  return 1;
}

}  // namespace

Database::~Database() {
  dropCache();
  if (db_) sqlite3_close_v2(db_);
}

void Database::dropCache() {
  for (auto& [sql, entry] : cache_) sqlite3_finalize(entry.stmt);
  cache_.clear();
}

bool Database::open(const std::string& path, const Options& options, std::string& error) {
  // Each connection is used by one thread at a time, so SQLite's own per-call lock is not needed.
  int flags = SQLITE_OPEN_NOMUTEX;
  flags |= options.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
  if (options.uri) flags |= SQLITE_OPEN_URI;
  if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    // SQLite usually hands back a handle even when opening fails. It holds the message, so the
    // text is copied before the handle is closed.
    error = db_ ? sqlite3_errmsg(db_) : "out of memory";
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    return false;
  }
  sqlite3_busy_handler(db_, &waitForLock, nullptr);
  exec("PRAGMA foreign_keys = ON");
  if (!options.readOnly) exec("PRAGMA journal_mode = WAL");
  return true;
}

bool Database::exec(const char* sql) {
  return db_ && sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

Statement Database::prepare(std::string_view sql) {
  auto found = cache_.find(sql);
  if (found == cache_.end() && db_ && cache_.size() < kMaxCachedStatements) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                           &stmt, nullptr) != SQLITE_OK) {
      sqlite3_finalize(stmt);
      // The null connection gives an invalid statement without compiling the failing text a second
      // time.
      return Statement(nullptr, sql);
    }
    found = cache_.emplace(std::string(sql), Cached{stmt, false}).first;
  }
  // A text can be asked for again while its rows are still being read; sharing the statement would
  // disturb that outer loop. A full cache ends here too.
  if (found == cache_.end() || found->second.inUse) return Statement(db_, sql);
  found->second.inUse = true;
  // The pointer to the flag stays valid when the cache grows, because an unordered_map does not
  // move its elements.
  return Statement(found->second.stmt, &found->second.inUse);
}

int64_t Database::lastInsertId() const { return sqlite3_last_insert_rowid(db_); }

int Database::changes() const { return sqlite3_changes(db_); }

Statement::Statement(sqlite3* db, std::string_view sql) {
  if (!db || sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) !=
                 SQLITE_OK) {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
  }
}

Statement::Statement(sqlite3_stmt* cached, bool* inUse) : stmt_(cached), inUse_(inUse) {}

Statement::~Statement() {
  // Without a flag the statement is its own, or was moved from and is null, which finalising
  // ignores.
  if (!inUse_) {
    sqlite3_finalize(stmt_);
    return;
  }
  // Reset ends the statement's read of the database; the next user binds afresh.
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
  *inUse_ = false;
}

Statement::Statement(Statement&& other) noexcept
    : stmt_(other.stmt_),
      inUse_(other.inUse_),
      nextIndex_(other.nextIndex_),
      failed_(other.failed_) {
  other.stmt_ = nullptr;
  other.inUse_ = nullptr;
}

Statement& Statement::bind(int64_t value) {
  if (stmt_ && sqlite3_bind_int64(stmt_, nextIndex_++, value) != SQLITE_OK) failed_ = true;
  return *this;
}

Statement& Statement::bind(double value) {
  if (stmt_ && sqlite3_bind_double(stmt_, nextIndex_++, value) != SQLITE_OK) failed_ = true;
  return *this;
}

Statement& Statement::bind(std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so a temporary string may be bound in a chain.
  if (stmt_ && sqlite3_bind_text64(stmt_, nextIndex_++, text.data(), text.size(), SQLITE_TRANSIENT,
                                   SQLITE_UTF8) != SQLITE_OK) {
    failed_ = true;
  }
  return *this;
}

Statement& Statement::bindBlob(std::string_view bytes) {
  if (stmt_ && sqlite3_bind_blob64(stmt_, nextIndex_++, bytes.data(), bytes.size(),
                                   SQLITE_TRANSIENT) != SQLITE_OK) {
    failed_ = true;
  }
  return *this;
}

Statement& Statement::bindNull() {
  if (stmt_ && sqlite3_bind_null(stmt_, nextIndex_++) != SQLITE_OK) failed_ = true;
  return *this;
}

Statement& Statement::bind(const std::optional<int64_t>& value) {
  return value ? bind(*value) : bindNull();
}

Statement& Statement::bind(const std::optional<double>& value) {
  return value ? bind(*value) : bindNull();
}

// False means the end of the rows as well as an error; callers cannot tell the two apart here.
bool Statement::step() { return stmt_ && !failed_ && sqlite3_step(stmt_) == SQLITE_ROW; }

bool Statement::run() {
  if (!stmt_ || failed_) return false;
  int rc = sqlite3_step(stmt_);
  return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

int64_t Statement::integer(int column) const { return sqlite3_column_int64(stmt_, column); }

double Statement::real(int column) const { return sqlite3_column_double(stmt_, column); }

std::string Statement::text(int column) const {
  // Read by pointer and length, so zero bytes inside a text are kept. NULL gives an empty string;
  // isNull tells them apart.
  const void* data = sqlite3_column_blob(stmt_, column);
  int size = sqlite3_column_bytes(stmt_, column);
  if (!data || size <= 0) return {};
  return std::string(static_cast<const char*>(data), static_cast<size_t>(size));
}

bool Statement::isNull(int column) const {
  return sqlite3_column_type(stmt_, column) == SQLITE_NULL;
}

std::optional<int64_t> Statement::optionalInteger(int column) const {
  if (isNull(column)) return std::nullopt;
  return integer(column);
}

std::optional<double> Statement::optionalReal(int column) const {
  if (isNull(column)) return std::nullopt;
  return real(column);
}

// IMMEDIATE takes the write lock at the start, so waiting for another writer happens here and not
// at the first write. If it fails, open_ stays false: commit returns false and the destructor
// rolls nothing back.
Transaction::Transaction(Database& db) : db_(db) { open_ = db_.prepare("BEGIN IMMEDIATE").run(); }

Transaction::~Transaction() {
  if (open_) db_.prepare("ROLLBACK").run();
}

bool Transaction::commit() {
  if (!open_) return false;
  open_ = false;
  return db_.prepare("COMMIT").run();
}

}  // namespace quorbit::service
