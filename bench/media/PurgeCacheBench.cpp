// SPDX-License-Identifier: GPL-3.0-or-later
// The cache clean-up over a folder of 10,000 files against an in-process nftw() walk that deletes
// every file of the same tree. Each iteration builds two equal trees (not timed), then deletes one
// with each, in turn, swapping which goes first; the counters give both medians and the median of
// the pairs' ratios.
//
//   bench_media_purge --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>
#include <ftw.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "Utils/media/MediaEntries.h"
#include "bench/support/PairedRuns.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 10'000;
constexpr std::size_t kFileBytes = 100;  // 1,000,000 bytes in all: past the kept-bytes limit

fs::path makeTree(const char* tag) {
  fs::path dir =
      fs::temp_directory_path() / ("quorbit-purge-bench-" + std::to_string(::getpid()) + "-" + tag);
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string bytes(kFileBytes, 'x');
  for (int i = 0; i < kFiles; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "avatar_%05d.png", i);
    std::ofstream(dir / name, std::ios::binary) << bytes;
  }
  return dir;
}

int deleteFile(const char* path, const struct stat*, int type, struct FTW*) {
  if (type == FTW_F) ::unlink(path);
  return 0;
}

void nftwDelete(const fs::path& dir) { ::nftw(dir.c_str(), deleteFile, 16, FTW_PHYS); }

std::u16string folderText(const fs::path& dir) {
  std::string s = dir.string() + "/";
  return {s.begin(), s.end()};
}

double seconds(const std::function<void()>& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// mode 1 deletes every file; mode 0 is the clean-up over the kept-bytes limit.
void BM_PurgeAgainstNftw(benchmark::State& state) {
  const int mode = static_cast<int>(state.range(0));
  std::vector<double> ours, anchor, ratio;
  bool oursFirst = true;
  for (auto _ : state) {
    const fs::path mine = makeTree("ours");
    const fs::path theirs = makeTree("nftw");
    double a = 0, b = 0;
    const auto runOurs = [&] { a = seconds([&] { PurgeCache(folderText(mine).c_str(), mode); }); };
    const auto runNftw = [&] { b = seconds([&] { nftwDelete(theirs); }); };
    bench::takeTurns(oursFirst, runOurs, runNftw);
    const bool clean = fs::is_empty(mine) && fs::is_empty(theirs);
    fs::remove_all(mine);
    fs::remove_all(theirs);
    if (!clean) {
      state.SkipWithError("files were left behind");
      break;
    }
    state.SetIterationTime(a);
    ours.push_back(a);
    anchor.push_back(b);
    ratio.push_back(a / b);
  }
  state.counters["ours_ms"] = bench::median(ours) * 1000;
  state.counters["nftw_ms"] = bench::median(anchor) * 1000;
  state.counters["ratio"] = bench::median(ratio);
  state.counters["files"] = kFiles;
}
BENCHMARK(BM_PurgeAgainstNftw)
    ->ArgName("every_file")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
