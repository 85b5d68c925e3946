// SPDX-License-Identifier: GPL-3.0-or-later
// Downloads of 10 and 64 MB (the most the service's byte endpoint gives) from the local service (a
// process of its own on loopback) through the program's transport, against libcurl's easy interface
// writing the same file. Both keep their connection warm across runs; the two alternate within each
// iteration (which goes first swaps every time), so each pair sees the same machine. Reported per
// size: the medians of both and the median of the pairs' ratios, for wall time and for the
// process's CPU time.
//
//   bench_http --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <functional>
#include <vector>

#include "Shared/http/HttpTransport.h"
#include "bench/support/PairedRuns.h"
#include "tests/Service/ServiceHarness.h"

namespace {

namespace fs = std::filesystem;
using quorbit::service::test::ServiceProcess;

struct Cost {
  double seconds = 0;
  double cpu = 0;
};

double processCpu() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

Cost measure(const std::function<bool()>& run, bool& ok) {
  const auto start = std::chrono::steady_clock::now();
  const double cpu = processCpu();
  ok = run() && ok;
  return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
          processCpu() - cpu};
}

std::size_t writeToFile(char* data, std::size_t size, std::size_t count, void* file) {
  return std::fwrite(data, size, count, static_cast<std::FILE*>(file)) * size;
}

// The anchor: one easy handle, reused, writing straight from its write callback, with the same
// receive buffer as the transport's (libcurl's default of 16 KB is slower on loopback).
class CurlAnchor {
 public:
  CurlAnchor() : easy_(curl_easy_init()) {
    curl_easy_setopt(easy_, CURLOPT_BUFFERSIZE, 96L * 1024);
  }
  ~CurlAnchor() { curl_easy_cleanup(easy_); }
  bool download(const std::string& url, const fs::path& target) {
    std::FILE* file = std::fopen(target.c_str(), "wb");
    if (!file) return false;
    curl_easy_setopt(easy_, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &writeToFile);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, file);
    long status = 0;
    const bool ok = curl_easy_perform(easy_) == CURLE_OK &&
                    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK &&
                    status == 200;
    return std::fclose(file) == 0 && ok;
  }

 private:
  CURL* easy_;
};

struct Fixture {
  Fixture() {
    const fs::path base = fs::temp_directory_path();
    const std::string tag = std::to_string(::getpid());
    ours = base / ("quorbit-bench-ours-" + tag);
    theirs = base / ("quorbit-bench-curl-" + tag);
  }
  ~Fixture() {
    fs::remove(ours);
    fs::remove(theirs);
  }
  ServiceProcess service;
  HttpTransport transport;
  CurlAnchor curl;
  fs::path ours;
  fs::path theirs;
};

Fixture& fixture() {
  static Fixture instance;
  return instance;
}

void BM_DownloadAgainstLibcurl(benchmark::State& state) {
  Fixture& f = fixture();
  if (!f.service.running()) {
    state.SkipWithError("the local service did not start");
    return;
  }
  const auto size = static_cast<std::size_t>(state.range(0)) * 1024 * 1024;
  const std::string url = f.service.url("_control/bytes?size=" + std::to_string(size));
  const std::u16string url16(url.begin(), url.end());
  std::vector<double> ourTime, curlTime, timeRatio, cpuRatio;
  bool ok = true;
  bool oursFirst = true;
  for (auto _ : state) {
    Cost mine, anchor;
    const auto runOurs = [&] {
      mine = measure(
          [&] {
            return f.transport.downloadToFile(url16, f.ours.u16string(), false, size) == S_OK;
          },
          ok);
    };
    const auto runCurl = [&] {
      anchor = measure([&] { return f.curl.download(url, f.theirs); }, ok);
    };
    bench::takeTurns(oursFirst, runOurs, runCurl);
    ourTime.push_back(mine.seconds);
    curlTime.push_back(anchor.seconds);
    timeRatio.push_back(mine.seconds / anchor.seconds);
    cpuRatio.push_back(mine.cpu / std::max(anchor.cpu, 1e-9));
  }
  if (!ok || fs::file_size(f.ours) != size || fs::file_size(f.theirs) != size) {
    state.SkipWithError("a download failed or came out short");
  }
  state.counters["ours_ms"] = bench::median(ourTime) * 1000;
  state.counters["curl_ms"] = bench::median(curlTime) * 1000;
  state.counters["time_ratio"] = bench::median(timeRatio);
  state.counters["cpu_ratio"] = bench::median(cpuRatio);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size * 2));
}
BENCHMARK(BM_DownloadAgainstLibcurl)
    ->Arg(10)
    ->Arg(64)
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
