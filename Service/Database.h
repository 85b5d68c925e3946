// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace quorbit::service {

class Statement;

// One SQLite connection, used by one thread at a time. Every value that comes from outside is bound
// to a prepared statement; no SQL text is ever assembled from request data.
class Database {
 public:
  struct Options {
    // `path` is a "file:" address with parameters (such as an in-memory database that several
    // connections share) rather than a plain file name.
    bool uri = false;
    // The connection refuses writes.
    bool readOnly = false;
  };

  Database() = default;
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // Opens (or creates) the file; ":memory:" gives a private in-memory database.
  bool open(const std::string& path, std::string& error) { return open(path, {}, error); }
  bool open(const std::string& path, const Options& options, std::string& error);
  // Runs fixed SQL text (schema, pragmas); never used with request data.
  bool exec(const char* sql);
  // A statement for `sql`, prepared on its first use and kept for the next ones (the set of texts
  // is fixed by the code, so the cache stays small). A text whose statement is in use already gets
  // one of its own.
  Statement prepare(std::string_view sql);
  int64_t lastInsertId() const;
  int changes() const;
  sqlite3* handle() const { return db_; }

 private:
  struct Cached {
    sqlite3_stmt* stmt = nullptr;
    bool inUse = false;
  };
  struct TextHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
  };

  void dropCache();

  sqlite3* db_ = nullptr;
  std::unordered_map<std::string, Cached, TextHash, std::equal_to<>> cache_;
};

class Statement {
 public:
  // A statement of its own, finalised when it goes.
  Statement(sqlite3* db, std::string_view sql);
  // A statement of the connection's cache, reset and given back when it goes.
  Statement(sqlite3_stmt* cached, bool* inUse);
  ~Statement();
  Statement(Statement&& other) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  Statement& operator=(Statement&&) = delete;

  bool valid() const { return stmt_ != nullptr; }

  // Binding is positional and chains: prepare(...).bind(a).bind(b).
  Statement& bind(int64_t value);
  Statement& bind(int value) { return bind(static_cast<int64_t>(value)); }
  Statement& bind(double value);
  Statement& bind(std::string_view text);
  Statement& bind(const char* text) { return bind(std::string_view(text)); }
  Statement& bind(const std::string& text) { return bind(std::string_view(text)); }
  Statement& bindBlob(std::string_view bytes);
  Statement& bindNull();
  Statement& bind(const std::optional<int64_t>& value);
  Statement& bind(const std::optional<double>& value);

  // True while a row is available.
  bool step();
  // Runs a statement that returns no rows; true when it completed.
  bool run();

  int64_t integer(int column) const;
  double real(int column) const;
  std::string text(int column) const;
  bool isNull(int column) const;
  std::optional<int64_t> optionalInteger(int column) const;
  std::optional<double> optionalReal(int column) const;

 private:
  sqlite3_stmt* stmt_ = nullptr;
  bool* inUse_ = nullptr;
  int nextIndex_ = 1;
  bool failed_ = false;
};

// A transaction that rolls back unless committed.
class Transaction {
 public:
  explicit Transaction(Database& db);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  bool commit();

 private:
  Database& db_;
  bool open_ = false;
};

}  // namespace quorbit::service
