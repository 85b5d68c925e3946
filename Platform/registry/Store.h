// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One registry file: a SQLite database of keys (a tree, names compared without case) and typed
// values kept as raw bytes. One connection per store, shared by every thread of the process under a
// lock; WAL and a busy time-out let another process use the same file. Each change is one
// transaction unless a batch (beginBatch / endBatch) groups several.
//
// Opening never fails hard: a file that cannot be read or written as a store (not a database, a
// format SQLite does not read, a foreign or altered schema, damage the integrity check finds, a
// write that fails) is renamed aside with a ".corrupt-<time>" suffix and replaced by an empty
// store; openState() tells the caller. A file is only kept while what stands in the way passes or
// lies outside it (another process's lock, a full disk). Only when no store can be made at all is
// the state Failed, and then every call returns E_FAIL.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

#include "Platform/registry/RegistryTypes.h"

struct sqlite3;
struct sqlite3_stmt;

namespace registry {

enum class OpenState {
  Opened,     // an existing store
  Created,    // a new, empty store
  Recovered,  // the file was unusable; it was set aside and an empty store took its place
  Failed,     // no store could be opened or created; every call fails
};

using KeyId = std::int64_t;

class Store {
 public:
  static std::shared_ptr<Store> open(const std::string& path);
  ~Store();
  Store(const Store&) = delete;
  Store& operator=(const Store&) = delete;

  OpenState openState() const { return state_; }
  const std::string& path() const { return path_; }
  // Where the unusable file went when the state is Recovered; empty otherwise.
  const std::string& setAsidePath() const { return setAside_; }

  static KeyId rootId(Root root) { return static_cast<KeyId>(root); }

  // Finds (or, with create, makes) the key at path below parent; path components are separated by
  // backslashes. An empty path names parent itself.
  HRESULT findKey(KeyId parent, std::u16string_view path, bool create, KeyId& id);
  HRESULT keyExists(KeyId id);
  HRESULT query(KeyId key, std::u16string_view name, RawValue& value);
  HRESULT set(KeyId key, std::u16string_view name, ValueType type, const std::uint8_t* data,
              std::size_t size);
  HRESULT deleteValue(KeyId key, std::u16string_view name);
  // Deletes the subkey and everything below it.
  HRESULT deleteSubkey(KeyId key, std::u16string_view name);
  // The name of the index-th subkey in name order.
  HRESULT enumSubkey(KeyId key, std::uint32_t index, std::u16string& name);

  // A batch holds the store for the calling thread and makes every change up to endBatch one
  // transaction. Batches nest; the outermost endBatch commits, unless any of them ended with
  // keep = false, which rolls the whole transaction back.
  HRESULT beginBatch();
  HRESULT endBatch(bool keep = true);

 private:
  explicit Store(std::string path) : path_(std::move(path)) {}
  enum class Attempt { Ok, Unusable, Failed };
  Attempt tryOpen();
  Attempt prepareSchema();
  Attempt checkExisting();
  Attempt checkReadable(bool& empty);
  Attempt checkWritable();
  bool setFileAside();
  void closeDb();

  // A change outside a batch runs in its own transaction; these bracket it.
  HRESULT beginChange();
  HRESULT endChange(bool ok);
  HRESULT exec(const char* sql);
  // Deletes the row named name under key with eraseSql (a literal taking the key and the folded
  // name) in its own change; E_NOT_FOUND when there was none.
  HRESULT eraseNamed(const char* eraseSql, KeyId key, std::u16string_view name);
  // The statement for sql (a literal: its address is the cache key), prepared once per connection.
  sqlite3_stmt* cached(const char* sql);

  std::string path_;
  std::string setAside_;
  OpenState state_ = OpenState::Failed;
  sqlite3* db_ = nullptr;
  std::unordered_map<const char*, sqlite3_stmt*> statements_;
  std::recursive_mutex mutex_;
  int batchDepth_ = 0;
  bool changed_ = false;    // something was written in the running transaction
  bool abandoned_ = false;  // a batch asked for the running transaction to be rolled back
};

}  // namespace registry
