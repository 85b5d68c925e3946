// SPDX-License-Identifier: GPL-3.0-or-later
// Time of one Settings::Save (its REG_DWORD values written in one transaction on the registry
// file, with WAL and normal synchronisation, as the program does when its main window closes)
// against the least SQLite can do for the same: one transaction on a file of its own, with the
// same journal and synchronisation, that writes the same names and values with one prepared
// upsert. The two take turns within each iteration; the counters give both medians and the
// median of the pairs' ratios.
//
//   bench_settings_save --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "Platform/registry/UserStore.h"
#include "Shared/settings/Settings.h"
#include "bench/support/PairedRuns.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Value {
  std::string name;
  std::vector<unsigned char> data;
};

// The values a save left in the registry file, read back with SQLite itself.
std::vector<Value> savedValues(const std::string& file) {
  std::vector<Value> values;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT v.name, v.data FROM vals v JOIN keys k ON v.key = k.id "
                       "WHERE k.name = 'Quorbit'",
                       -1, &query, nullptr);
    while (query && sqlite3_step(query) == SQLITE_ROW) {
      const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(query, 1));
      values.push_back({reinterpret_cast<const char*>(sqlite3_column_text(query, 0)),
                        {bytes, bytes + sqlite3_column_bytes(query, 1)}});
    }
    sqlite3_finalize(query);
  }
  sqlite3_close(db);
  return values;
}

// The anchor: a table of names and values, written in one transaction per save.
class BareStore {
 public:
  explicit BareStore(const std::string& file) {
    sqlite3_open(file.c_str(), &db_);
    sqlite3_exec(db_,
                 "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                 "CREATE TABLE vals(name TEXT PRIMARY KEY, data BLOB NOT NULL)",
                 nullptr, nullptr, nullptr);
    sqlite3_prepare_v2(db_,
                       "INSERT INTO vals(name, data) VALUES(?, ?) "
                       "ON CONFLICT(name) DO UPDATE SET data = excluded.data",
                       -1, &put_, nullptr);
  }
  ~BareStore() {
    sqlite3_finalize(put_);
    sqlite3_close(db_);
  }

  bool save(std::vector<Value>& values, unsigned char round) {
    bool ok = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (Value& value : values) {
      if (!value.data.empty()) value.data[0] ^= round;  // a real change, as the save makes
      sqlite3_bind_text(put_, 1, value.name.c_str(), -1, SQLITE_STATIC);
      sqlite3_bind_blob(put_, 2, value.data.data(), static_cast<int>(value.data.size()),
                        SQLITE_STATIC);
      ok = ok && sqlite3_step(put_) == SQLITE_DONE;
      sqlite3_reset(put_);
    }
    return sqlite3_exec(db_, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK &&
           ok;
  }

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* put_ = nullptr;
};

void BM_SettingsSaveAgainstSqlite(benchmark::State& state) {
  char pattern[] = "/tmp/quorbit-bench-settings-XXXXXX";
  const std::string folder = ::mkdtemp(pattern);
  const std::string registryFile = folder + "/registry.db";
  registry::useStoreAt(registryFile);
  Settings settings;
  settings.Load();
  settings.Save();
  std::vector<Value> values = savedValues(registryFile);
  BareStore bare(folder + "/bare.db");
  std::vector<double> ours, anchor, ratio;
  bool oursFirst = true;
  int round = 0;
  for (auto _ : state) {
    ++round;
    double mine = 0, theirs = 0;
    const auto timeOurs = [&] {
      settings.Tweets = 20 + (round & 1);  // a real change each time
      const auto start = Clock::now();
      benchmark::DoNotOptimize(settings.Save());
      mine = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    };
    const auto timeBare = [&] {
      const auto start = Clock::now();
      benchmark::DoNotOptimize(bare.save(values, 1));
      theirs = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    };
    bench::takeTurns(oursFirst, timeOurs, timeBare);
    ours.push_back(mine);
    anchor.push_back(theirs);
    ratio.push_back(mine / theirs);
  }
  state.counters["values"] = static_cast<double>(values.size());
  state.counters["ours_us"] = bench::median(ours);
  state.counters["sqlite_us"] = bench::median(anchor);
  state.counters["ratio"] = bench::median(ratio);
  registry::useStoreAt(folder + "/closed/registry.db");
  std::filesystem::remove_all(folder);
}

}  // namespace

BENCHMARK(BM_SettingsSaveAgainstSqlite)->Iterations(301)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
