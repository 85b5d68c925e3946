// SPDX-License-Identifier: GPL-3.0-or-later
// Time of one Settings::Save: nineteen REG_DWORD values written in one transaction on the registry
// file, with WAL and normal synchronisation, as the program does when its main window closes.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "Platform/registry/UserStore.h"
#include "Shared/settings/Settings.h"

namespace {

void BM_SettingsSave(benchmark::State& state) {
  char pattern[] = "/tmp/quorbit-bench-settings-XXXXXX";
  const std::string folder = ::mkdtemp(pattern);
  registry::useStoreAt(folder + "/registry.db");
  Settings settings;
  settings.Load();
  int round = 0;
  for (auto _ : state) {
    settings.Tweets = 20 + (round++ & 1);  // a real change each time
    benchmark::DoNotOptimize(settings.Save());
  }
  state.SetItemsProcessed(state.iterations());
  registry::useStoreAt(folder + "/closed/registry.db");
  std::filesystem::remove_all(folder);
}

}  // namespace

BENCHMARK(BM_SettingsSave)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
