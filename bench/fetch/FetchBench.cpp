// SPDX-License-Identifier: GPL-3.0-or-later
// Fetch and parse of a 200-status friends timeline from the local service, as the load worker runs
// it: a store that was never filled asks for the latest 200, downloads them into its answer file
// and parses the file into records.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "Exe/net/ServiceClient.h"
#include "Exe/timeline/TimelineStore.h"
#include "Platform/base/Text.h"
#include "tests/Service/ServiceHarness.h"

namespace {

class ServiceAt : public ServiceClientHooks {
 public:
  explicit ServiceAt(std::u16string base) : base_(std::move(base)) {}
  std::u16string apiBase() const override { return base_; }
  std::int32_t timelineCount() const override { return 200; }

 private:
  std::u16string base_;
};

void FetchAndParse200(benchmark::State& state) {
  quorbit::service::test::ServiceProcess service({"--statuses", "400"});
  if (!service.running()) {
    state.SkipWithError("quorbit-service did not start");
    return;
  }
  const auto cache =
      std::filesystem::temp_directory_path() / ("quorbit-bench-" + std::to_string(getpid()));
  setenv("XDG_CACHE_HOME", cache.c_str(), 1);
  ServiceAt hooks(text::fromUtf8(service.url("")));
  ServiceClient client;
  client.setHooks(&hooks);
  client.createCacheDirectory();
  client.setCredentials(u"demo", text::fromUtf8(service.password()));
  client.buildMention();

  std::size_t entries = 0;
  for (auto _ : state) {
    TimelineStore store(TimelineKind::Tweets, &client);
    if (FAILED(store.fetch(false))) {
      state.SkipWithError("fetch failed");
      break;
    }
    entries = store.count();
    benchmark::DoNotOptimize(entries);
  }
  state.counters["entries"] = static_cast<double>(entries);
  client.destroy();
  std::filesystem::remove_all(cache);
}

}  // namespace

BENCHMARK(FetchAndParse200)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
