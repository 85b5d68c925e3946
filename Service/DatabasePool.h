// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Service/Database.h"

namespace quorbit::service {

// The service's connections to its database. Writes go through one connection under the write
// lock, one thread at a time; reads take a connection of their own from a pool (one for each read
// in progress), so they run in parallel with each other and with the writer.
class DatabasePool {
 public:
  DatabasePool() = default;
  ~DatabasePool();
  DatabasePool(const DatabasePool&) = delete;
  DatabasePool& operator=(const DatabasePool&) = delete;

  // A file (in WAL mode); empty or ":memory:" gives a fresh database in memory that all the
  // connections share and that goes with the pool.
  bool open(const std::string& path, std::string& error);

  // A connection to read from while it lives. The thread that holds the write lock reads through
  // the writer, so that it sees its own transaction.
  class Reader {
   public:
    ~Reader();
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    Database& operator*() const { return *db_; }

   private:
    friend class DatabasePool;
    enum class Kind { Pooled, HeldWriter, LockedWriter };
    Reader(DatabasePool& pool, Database* db, Kind kind);
    DatabasePool& pool_;
    Database* db_;
    Kind kind_;
  };

  // The writer, under the write lock while it lives; the thread that holds the lock may take it
  // again (a bulk of seeding calls holds it around the writes it makes).
  class Writer {
   public:
    explicit Writer(DatabasePool& pool) : pool_(pool) { pool_.lockWriter(); }
    // What was written is committed by now (or inside a bulk, at its end, which counts again).
    ~Writer() {
      pool_.changed();
      pool_.unlockWriter();
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;
    Database& operator*() const { return pool_.writer_; }

   private:
    DatabasePool& pool_;
  };

  Reader read();
  Writer write() { return Writer(*this); }
  // The lock of write() by hand, for a transaction that spans several calls.
  void lockWriter();
  void unlockWriter();
  // The writer itself, for the thread that holds the lock.
  Database& writer() { return writer_; }

  // The version of the data: it grows after every write, once the write is committed, so an
  // answer made from data read after taking the version is current while the version stays.
  std::uint64_t version() const { return version_.load(std::memory_order_acquire); }
  void changed() { version_.fetch_add(1, std::memory_order_acq_rel); }

 private:
  bool holdsWriter() const { return owner_.load() == std::this_thread::get_id(); }
  std::unique_ptr<Database> openReader();
  void giveBack(Database* db);

  std::string location_;
  bool uri_ = false;
  Database writer_;
  std::mutex writeLock_;
  std::atomic<std::thread::id> owner_{};
  int depth_ = 0;
  std::atomic<std::uint64_t> version_{1};

  std::mutex poolLock_;
  std::vector<std::unique_ptr<Database>> readers_;
  std::vector<Database*> idle_;
};

}  // namespace quorbit::service
