// SPDX-License-Identifier: GPL-3.0-or-later
// Fetch and parse of a 200-status friends timeline from the local service, as the load worker runs
// it (a store that was never filled asks for the latest 200, downloads them into its answer file
// and parses the file into records), against libcurl's easy interface writing the same answer to
// a file and expat reading that file with empty callbacks. The anchor keeps its handle, and so
// its connection, from one fetch to the next. The two take turns within each iteration; the
// counters give both medians and the median of the pairs' ratios.
//
//   bench_fetch --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <expat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "Exe/net/ServiceClient.h"
#include "Exe/timeline/TimelineStore.h"
#include "Platform/base/Text.h"
#include "bench/support/PairedRuns.h"
#include "tests/Service/ServiceHarness.h"

namespace {

using Clock = std::chrono::steady_clock;

class ServiceAt : public ServiceClientHooks {
 public:
  explicit ServiceAt(std::u16string base) : base_(std::move(base)) {}
  std::u16string apiBase() const override { return base_; }
  std::int32_t timelineCount() const override { return 200; }

 private:
  std::u16string base_;
};

void XMLCALL noStart(void*, const XML_Char*, const XML_Char**) {}
void XMLCALL noEnd(void*, const XML_Char*) {}
void XMLCALL noText(void*, const XML_Char*, int) {}

// The anchor: one easy handle, the answer into a file, the file through expat.
class BareFetch {
 public:
  BareFetch(const std::string& url, const std::string& password, std::filesystem::path file)
      : url_(url), credentials_("demo:" + password), file_(std::move(file)) {
    handle_ = curl_easy_init();
    curl_easy_setopt(handle_, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(handle_, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
    curl_easy_setopt(handle_, CURLOPT_USERPWD, credentials_.c_str());
  }
  ~BareFetch() {
    curl_easy_cleanup(handle_);
    std::filesystem::remove(file_);
  }

  // The answer's bytes, or 0 when the fetch or the parse failed.
  long run() {
    std::FILE* out = std::fopen(file_.c_str(), "wb");
    if (!out) return 0;
    curl_easy_setopt(handle_, CURLOPT_WRITEDATA, out);
    const CURLcode code = curl_easy_perform(handle_);
    std::fclose(out);
    long status = 0;
    curl_easy_getinfo(handle_, CURLINFO_RESPONSE_CODE, &status);
    if (code != CURLE_OK || status != 200) return 0;
    return parse();
  }

 private:
  long parse() {
    std::FILE* in = std::fopen(file_.c_str(), "rb");
    if (!in) return 0;
    XML_Parser parser = XML_ParserCreate("UTF-8");
    XML_SetElementHandler(parser, noStart, noEnd);
    XML_SetCharacterDataHandler(parser, noText);
    long total = 0;
    bool ok = true;
    while (ok) {
      void* buffer = XML_GetBuffer(parser, 64 * 1024);
      const std::size_t got = std::fread(buffer, 1, 64 * 1024, in);
      ok = XML_ParseBuffer(parser, static_cast<int>(got), got == 0) == XML_STATUS_OK;
      total += static_cast<long>(got);
      if (got == 0) break;
    }
    XML_ParserFree(parser);
    std::fclose(in);
    return ok ? total : 0;
  }

  std::string url_, credentials_;
  std::filesystem::path file_;
  CURL* handle_ = nullptr;
};

void FetchAndParse200AgainstCurlExpat(benchmark::State& state) {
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
  BareFetch bare(service.url("statuses/friends_timeline.xml?count=200"), service.password(),
                 cache / "bare-answer.xml");

  std::vector<double> ours, anchor, ratio;
  bool oursFirst = true, failed = false;
  std::size_t entries = 0;
  long bytes = 0;
  for (auto _ : state) {
    double mine = 0, theirs = 0;
    const auto timeOurs = [&] {
      TimelineStore store(TimelineKind::Tweets, &client);
      const auto start = Clock::now();
      failed = failed || FAILED(store.fetch(false));
      mine = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      entries = store.count();
    };
    const auto timeBare = [&] {
      const auto start = Clock::now();
      bytes = bare.run();
      theirs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      failed = failed || bytes == 0;
    };
    bench::takeTurns(oursFirst, timeOurs, timeBare);
    if (failed) {
      state.SkipWithError("a fetch failed");
      break;
    }
    ours.push_back(mine);
    anchor.push_back(theirs);
    ratio.push_back(mine / theirs);
  }
  state.counters["entries"] = static_cast<double>(entries);
  state.counters["answer_bytes"] = static_cast<double>(bytes);
  state.counters["ours_ms"] = bench::median(ours);
  state.counters["curl_expat_ms"] = bench::median(anchor);
  state.counters["ratio"] = bench::median(ratio);
  client.destroy();
  std::filesystem::remove_all(cache);
}

}  // namespace

BENCHMARK(FetchAndParse200AgainstCurlExpat)->Iterations(41)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
