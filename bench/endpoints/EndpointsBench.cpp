// SPDX-License-Identifier: GPL-3.0-or-later
// What one request spends on its address: the set in force (currentEndpoints, read once per
// sign-in) against reading all fifteen settings from the registry file (ServiceEndpoints::load, as
// every request did before). Both build the address of a status post from the same registry, in
// turn within each iteration, swapping which goes first; the counters give both medians and the
// median of the pairs' ratios.
//
//   bench_endpoints --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "Platform/registry/UserStore.h"
#include "Shared/service/ServiceEndpoints.h"
#include "bench/support/PairedRuns.h"

namespace {

template <typename Run>
double nanoseconds(Run&& run) {
  const auto start = std::chrono::steady_clock::now();
  run();
  return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
}

void BM_AddressLookupAgainstRegistryRead(benchmark::State& state) {
  char pattern[] = "/tmp/quorbit-bench-endpoints-XXXXXX";
  const std::string folder = ::mkdtemp(pattern);
  registry::useStoreAt(folder + "/registry.db");
  // A store pointed at a server, as after --service, with every address setting written.
  setServiceBase(u"http://127.0.0.1:8181/");
  refreshEndpoints();
  std::vector<double> ours, anchor, ratio;
  bool oursFirst = true;
  std::u16string address;
  for (auto _ : state) {
    double a = 0, b = 0;
    const auto inForce = [&] {
      a = nanoseconds([&] { address = currentEndpoints()->service + u"statuses/update.xml"; });
    };
    const auto load = [&] {
      b = nanoseconds([&] { address = ServiceEndpoints::load().service + u"statuses/update.xml"; });
    };
    bench::takeTurns(oursFirst, inForce, load);
    benchmark::DoNotOptimize(address);
    state.SetIterationTime(a / 1e9);
    ours.push_back(a);
    anchor.push_back(b);
    ratio.push_back(a / b);
  }
  state.counters["in_force_ns"] = bench::median(ours);
  state.counters["load_ns"] = bench::median(anchor);
  state.counters["ratio"] = bench::median(ratio);
  registry::useStoreAt(folder + "/closed/registry.db");
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_AddressLookupAgainstRegistryRead)->UseManualTime()->Iterations(2000);

}  // namespace

BENCHMARK_MAIN();
