// SPDX-License-Identifier: GPL-3.0-or-later
#include "Service/DatabasePool.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>

namespace quorbit::service {
namespace {

// SQLite's memory statistics take one process-wide lock on every allocation, which the readers
// would all queue on. It can only be turned off before the library starts.
void startSqlite() {
  static std::once_flag once;
  std::call_once(once, [] {
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    sqlite3_initialize();
  });
}

// A name for an in-memory database of this process that no other pool uses.
std::string memoryLocation() {
  static std::atomic<int> next{0};
  return "file:/quorbit-service-" + std::to_string(::getpid()) + "-" +
         std::to_string(next.fetch_add(1)) + "?vfs=memdb";
}

}  // namespace

DatabasePool::Reader::Reader(DatabasePool& pool, Database* db, Kind kind)
    : pool_(pool), db_(db), kind_(kind) {
  // One read transaction for the whole lease: the queries of one answer see one state.
  if (kind_ == Kind::Pooled) db_->prepare("BEGIN").run();
}

DatabasePool::Reader::~Reader() {
  if (kind_ == Kind::Pooled) {
    db_->prepare("COMMIT").run();
    pool_.giveBack(db_);
  } else if (kind_ == Kind::LockedWriter) {
    pool_.unlockWriter();
  }
}

DatabasePool::~DatabasePool() = default;

bool DatabasePool::open(const std::string& path, std::string& error) {
  startSqlite();
  uri_ = path.empty() || path == ":memory:";
  location_ = uri_ ? memoryLocation() : path;
  // A new file is made readable by its owner alone before SQLite opens it (SQLite's own files
  // would follow the umask); it holds the accounts' password hashes. SQLite gives the journal
  // files beside it the same mode. An existing file keeps its mode.
  if (!uri_) {
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) ::close(fd);
  }
  Database::Options options;
  options.uri = uri_;
  return writer_.open(location_, options, error);
}

std::unique_ptr<Database> DatabasePool::openReader() {
  auto db = std::make_unique<Database>();
  Database::Options options;
  options.uri = uri_;
  options.readOnly = true;
  std::string error;
  if (!db->open(location_, options, error)) return nullptr;
  return db;
}

DatabasePool::Reader DatabasePool::read() {
  if (holdsWriter()) return Reader(*this, &writer_, Reader::Kind::HeldWriter);
  {
    std::lock_guard<std::mutex> guard(poolLock_);
    if (!idle_.empty()) {
      Database* db = idle_.back();
      idle_.pop_back();
      return Reader(*this, db, Reader::Kind::Pooled);
    }
  }
  // Opened outside the pool's lock. Should no further connection open, the read waits for the
  // writer instead of failing.
  std::unique_ptr<Database> fresh = openReader();
  if (!fresh) {
    lockWriter();
    return Reader(*this, &writer_, Reader::Kind::LockedWriter);
  }
  std::lock_guard<std::mutex> guard(poolLock_);
  readers_.push_back(std::move(fresh));
  return Reader(*this, readers_.back().get(), Reader::Kind::Pooled);
}

void DatabasePool::giveBack(Database* db) {
  std::lock_guard<std::mutex> guard(poolLock_);
  idle_.push_back(db);
}

void DatabasePool::lockWriter() {
  if (holdsWriter()) {
    ++depth_;
    return;
  }
  writeLock_.lock();
  owner_.store(std::this_thread::get_id());
  depth_ = 1;
}

void DatabasePool::unlockWriter() {
  if (--depth_ > 0) return;
  owner_.store(std::thread::id());
  writeLock_.unlock();
}

}  // namespace quorbit::service
