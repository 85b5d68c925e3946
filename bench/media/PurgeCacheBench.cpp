// The cache clean-up over a folder of 10,000 files against `find DIR -type f -delete` on the same
// tree. Each run builds the tree afresh (not timed) and times only the deleting. Printed at the
// end: the ratio of each clean-up's time to find's.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "Utils/media/MediaEntries.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 10'000;
constexpr std::size_t kFileBytes = 100;  // 1,000,000 bytes in all: past the kept-bytes limit

std::map<std::string, double> seconds;

fs::path makeTree() {
  fs::path dir = fs::temp_directory_path() / ("quorbit-purge-bench-" + std::to_string(::getpid()));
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

template <typename Clean>
void timeCleaning(benchmark::State& state, const std::string& name, Clean clean) {
  for (auto _ : state) {
    fs::path dir = makeTree();
    auto start = std::chrono::steady_clock::now();
    clean(dir);
    auto elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.SetIterationTime(elapsed);
    seconds[name] = elapsed;
    if (!fs::is_empty(dir)) state.SkipWithError("files were left behind");
    fs::remove_all(dir);
  }
  state.counters["files"] = kFiles;
}

std::u16string folderText(const fs::path& dir) {
  std::string s = dir.string() + "/";
  return {s.begin(), s.end()};
}

void BM_PurgeCacheEveryFile(benchmark::State& state) {
  timeCleaning(state, "purge-every-file",
               [](const fs::path& dir) { PurgeCache(folderText(dir).c_str(), 1); });
}

// Fresh files over the kept-bytes limit: one pass that keeps them all, then the second pass.
void BM_PurgeCacheOverLimit(benchmark::State& state) {
  timeCleaning(state, "purge-over-limit",
               [](const fs::path& dir) { PurgeCache(folderText(dir).c_str(), 0); });
}

void BM_FindDelete(benchmark::State& state) {
  timeCleaning(state, "find", [](const fs::path& dir) {
    const std::string path = dir.string();
    char* argv[] = {const_cast<char*>("find"),    const_cast<char*>(path.c_str()),
                    const_cast<char*>("-type"),   const_cast<char*>("f"),
                    const_cast<char*>("-delete"), nullptr};
    pid_t pid = 0;
    if (::posix_spawnp(&pid, "find", nullptr, nullptr, argv, environ) != 0) return;
    int status = 0;
    ::waitpid(pid, &status, 0);
  });
}

BENCHMARK(BM_PurgeCacheEveryFile)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PurgeCacheOverLimit)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FindDelete)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (seconds.count("find") && seconds["find"] > 0) {
    for (const char* name : {"purge-every-file", "purge-over-limit"}) {
      if (seconds.count(name)) {
        std::printf("ratio %s / find: %.2f\n", name, seconds[name] / seconds["find"]);
      }
    }
  }
  return 0;
}
