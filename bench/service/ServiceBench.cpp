// SPDX-License-Identifier: GPL-3.0-or-later
// The local service (quorbit-service, started as a process of its own) under load from libcurl
// clients, one easy handle and one kept-alive connection per client thread.
//
// - Throughput: the same number of friends-timeline requests sent over 1 connection and spread
//   over 20, alternating which goes first in each iteration. Reported: the medians of both in
//   requests per second and the median of the pairs' ratios (20 over 1).
// - Latency: one request on a warm, kept-alive connection against the same request on a fresh
//   connection, alternating. Reported: both medians in microseconds and their ratio (kept over
//   fresh).
//
//   bench_service --benchmark_counters_tabular=true
//
// The ratio can only show the cores the run gets: where the kernel shares the processor between
// sessions (autogroup) and other sessions are busy, run it in a group of its own, for example
//   setsid sh -c 'echo -10 > /proc/$$/autogroup; exec bench_service'
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/PairedRuns.h"
#include "tests/Service/ServiceHarness.h"

namespace {

using quorbit::service::test::ServiceProcess;
using Clock = std::chrono::steady_clock;
using bench::median;

constexpr int kManyConnections = 20;
constexpr int kRequestsPerBurst = 2000;
constexpr const char* kPath = "statuses/friends_timeline.xml";

std::size_t discard(char*, std::size_t size, std::size_t count, void*) { return size * count; }

// One client: an easy handle that keeps its connection between requests.
class Client {
 public:
  Client(const std::string& url, const std::string& userpwd) : easy_(curl_easy_init()) {
    curl_easy_setopt(easy_, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy_, CURLOPT_USERPWD, userpwd.c_str());
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &discard);
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
  }
  ~Client() { curl_easy_cleanup(easy_); }
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  // One request; `fresh` opens a new connection for it and closes it afterwards.
  bool request(bool fresh = false) {
    curl_easy_setopt(easy_, CURLOPT_FRESH_CONNECT, fresh ? 1L : 0L);
    curl_easy_setopt(easy_, CURLOPT_FORBID_REUSE, fresh ? 1L : 0L);
    long status = 0;
    return curl_easy_perform(easy_) == CURLE_OK &&
           curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK && status == 200;
  }

 private:
  CURL* easy_;
};

struct Fixture {
  Fixture() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    const std::string url = service.url(kPath);
    const std::string userpwd = "demo:" + service.password();
    for (int i = 0; i < kManyConnections; ++i) {
      clients.push_back(std::make_unique<Client>(url, userpwd));
    }
  }
  ServiceProcess service;
  std::vector<std::unique_ptr<Client>> clients;
};

Fixture& fixture() {
  static Fixture instance;
  return instance;
}

// Requests per second of `total` requests spread evenly over the first `connections` clients,
// each on a thread of its own, timed from a common start to the last answer.
double burst(Fixture& f, int connections, int total, std::atomic<bool>& ok) {
  std::latch ready(connections + 1);
  std::vector<std::thread> threads;
  for (int c = 0; c < connections; ++c) {
    threads.emplace_back([&, c] {
      Client& client = *f.clients[static_cast<std::size_t>(c)];
      ready.arrive_and_wait();
      for (int i = c; i < total; i += connections) {
        if (!client.request()) ok = false;
      }
    });
  }
  ready.arrive_and_wait();
  const auto start = Clock::now();
  for (std::thread& t : threads) t.join();
  return total / std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_ThroughputManyAgainstOneConnection(benchmark::State& state) {
  Fixture& f = fixture();
  if (!f.service.running()) {
    state.SkipWithError("the local service did not start");
    return;
  }
  std::atomic<bool> ok = true;
  burst(f, kManyConnections, kRequestsPerBurst / 4, ok);  // every connection open and warm
  std::vector<double> one, many, ratio;
  bool oneFirst = true;
  for (auto _ : state) {
    double single = 0, parallel = 0;
    bench::takeTurns(
        oneFirst, [&] { single = burst(f, 1, kRequestsPerBurst, ok); },
        [&] { parallel = burst(f, kManyConnections, kRequestsPerBurst, ok); });
    one.push_back(single);
    many.push_back(parallel);
    ratio.push_back(parallel / single);
  }
  if (!ok) state.SkipWithError("a request failed");
  state.counters["rps_1"] = median(one);
  state.counters["rps_20"] = median(many);
  state.counters["ratio_20_to_1"] = median(ratio);
  state.SetItemsProcessed(state.iterations() * kRequestsPerBurst * 2);
}
BENCHMARK(BM_ThroughputManyAgainstOneConnection)
    ->Iterations(10)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

void BM_KeptAliveAgainstFreshConnection(benchmark::State& state) {
  Fixture& f = fixture();
  if (!f.service.running()) {
    state.SkipWithError("the local service did not start");
    return;
  }
  Client& client = *f.clients.front();
  bool ok = client.request();
  std::vector<double> kept, fresh, ratio;
  bool keptFirst = true;
  const auto timed = [&](bool newConnection) {
    const auto start = Clock::now();
    ok = client.request(newConnection) && ok;
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
  };
  for (auto _ : state) {
    double warm = 0, cold = 0;
    bench::takeTurns(
        keptFirst, [&] { warm = timed(false); },
        [&] {
          cold = timed(true);
          client.request();  // the next kept-alive request finds a connection open
        });
    kept.push_back(warm);
    fresh.push_back(cold);
    ratio.push_back(warm / cold);
  }
  if (!ok) state.SkipWithError("a request failed");
  state.counters["kept_us"] = median(kept);
  state.counters["fresh_us"] = median(fresh);
  state.counters["ratio_kept_to_fresh"] = median(ratio);
}
BENCHMARK(BM_KeptAliveAgainstFreshConnection)
    ->Iterations(400)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
