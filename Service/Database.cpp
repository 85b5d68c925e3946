#include "Service/Database.h"

namespace quorbit::service {

Database::~Database() {
  if (db_) sqlite3_close_v2(db_);
}

bool Database::open(const std::string& path, std::string& error) {
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
  if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    error = db_ ? sqlite3_errmsg(db_) : "out of memory";
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
    return false;
  }
  sqlite3_busy_timeout(db_, 2000);
  exec("PRAGMA foreign_keys = ON");
  exec("PRAGMA journal_mode = WAL");
  return true;
}

bool Database::exec(const char* sql) {
  return db_ && sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

Statement Database::prepare(const char* sql) { return Statement(db_, sql); }

int64_t Database::lastInsertId() const { return sqlite3_last_insert_rowid(db_); }

int Database::changes() const { return sqlite3_changes(db_); }

Statement::Statement(sqlite3* db, const char* sql) {
  if (!db || sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
  }
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

Statement::Statement(Statement&& other) noexcept
    : stmt_(other.stmt_), nextIndex_(other.nextIndex_), failed_(other.failed_) {
  other.stmt_ = nullptr;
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

bool Statement::step() { return stmt_ && !failed_ && sqlite3_step(stmt_) == SQLITE_ROW; }

bool Statement::run() {
  if (!stmt_ || failed_) return false;
  int rc = sqlite3_step(stmt_);
  return rc == SQLITE_DONE || rc == SQLITE_ROW;
}

int64_t Statement::integer(int column) const { return sqlite3_column_int64(stmt_, column); }

double Statement::real(int column) const { return sqlite3_column_double(stmt_, column); }

std::string Statement::text(int column) const {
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

Transaction::Transaction(Database& db) : db_(db) { open_ = db_.exec("BEGIN IMMEDIATE"); }

Transaction::~Transaction() {
  if (open_) db_.exec("ROLLBACK");
}

bool Transaction::commit() {
  if (!open_) return false;
  open_ = false;
  return db_.exec("COMMIT");
}

}  // namespace quorbit::service
