// SPDX-License-Identifier: GPL-3.0-or-later
// The timeline handler against expat with empty callbacks on the same friends-timeline answer, in
// memory and from a file, and the memory a parse needs beyond the records it makes.
//
//   bench_parser --benchmark_counters_tabular=true
//
// "vs_expat" is the median of the handler's time divided by expat's on the same bytes, the two
// parses taken in turn within each iteration; the memory rows
// give the records' bytes per entry and the peak beyond the records and the list that holds them.
#include <benchmark/benchmark.h>
#include <expat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "Exe/timeline/TimelineStore.h"
#include "HeapCounter.h"
#include "Platform/base/Text.h"
#include "bench/support/PairedRuns.h"

namespace {

constexpr std::size_t kReadChunk = 64 * 1024;

// One status of the 2010 service's friends timeline, with its full user; {n} is the status's
// number and {u} its user's.
constexpr std::string_view kStatus = R"(<status>
  <created_at>Sat Oct 02 02:12:34 +0000 2010</created_at>
  <id>26136741{n}</id>
  <text>Status {n} with a &amp;lt;tag&amp;gt;, a link http://example.com/{n}, a mention of
@someone &amp; more text to make it a usual length.</text>
  <source>&lt;a href=&quot;http://tweetdeck.com&quot;&gt;TweetDeck&lt;/a&gt;</source>
  <truncated>false</truncated>
  <in_reply_to_status_id></in_reply_to_status_id>
  <in_reply_to_user_id></in_reply_to_user_id>
  <favorited>false</favorited>
  <in_reply_to_screen_name></in_reply_to_screen_name>
  <retweet_count>0</retweet_count>
  <retweeted>false</retweeted>
  <user>
    <id>1029{u}</id>
    <name>User Number {u}</name>
    <screen_name>user{u}</screen_name>
    <location>Denver, CO</location>
    <description>Writes software and the occasional status.</description>
    <profile_image_url>http://a2.twimg.com/profile_images/11/user{u}_normal.jpg</profile_image_url>
    <url>http://www.example.com</url>
    <protected>false</protected>
    <followers_count>755</followers_count>
    <profile_background_color>9ae4e8</profile_background_color>
    <profile_text_color>000000</profile_text_color>
    <profile_link_color>0000ff</profile_link_color>
    <profile_sidebar_fill_color>e0ff92</profile_sidebar_fill_color>
    <profile_sidebar_border_color>87bc44</profile_sidebar_border_color>
    <friends_count>592</friends_count>
    <created_at>Fri Nov 16 01:55:29 +0000 2007</created_at>
    <favourites_count>9</favourites_count>
    <utc_offset>-18000</utc_offset>
    <time_zone>Eastern Time (US &amp; Canada)</time_zone>
    <profile_background_image_url>http://a3.twimg.com/bg/1/bg.jpg</profile_background_image_url>
    <profile_background_tile>true</profile_background_tile>
    <notifications>false</notifications>
    <geo_enabled>true</geo_enabled>
    <verified>false</verified>
    <following>false</following>
    <statuses_count>9342</statuses_count>
    <lang>en</lang>
  </user>
  <geo/>
  <coordinates/>
  <place/>
  <contributors/>
</status>
)";

std::string status(int i) {
  std::string out;
  const std::string n = std::to_string(i);
  const std::string u = std::to_string(i % 50);
  for (std::size_t at = 0; at < kStatus.size();) {
    const std::size_t mark = kStatus.find('{', at);
    if (mark == std::string_view::npos) {
      out += kStatus.substr(at);
      break;
    }
    out += kStatus.substr(at, mark - at);
    out += kStatus[mark + 1] == 'n' ? n : u;
    at = mark + 3;
  }
  return out;
}

std::string answer(int count) {
  std::string doc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<statuses type=\"array\">\n";
  for (int i = count; i > 0; --i) doc += status(i);
  return doc + "</statuses>\n";
}

struct Answer {
  std::string bytes;
  std::filesystem::path file;
};

// The answers made for this run, with their files, which go when the program ends.
struct Answers {
  ~Answers() {
    for (auto& [count, a] : byCount) std::filesystem::remove(a.file);
  }
  std::map<int, Answer> byCount;
};

const Answer& answerOf(int count) {
  static Answers answers;
  auto it = answers.byCount.find(count);
  if (it == answers.byCount.end()) {
    Answer a{answer(count), std::filesystem::temp_directory_path() /
                                ("quorbit-bench-" + std::to_string(::getpid()) + "-" +
                                 std::to_string(count) + ".xml")};
    std::ofstream(a.file, std::ios::binary) << a.bytes;
    it = answers.byCount.emplace(count, std::move(a)).first;
  }
  return it->second;
}

void XMLCALL noStart(void*, const XML_Char*, const XML_Char**) {}
void XMLCALL noEnd(void*, const XML_Char*) {}
void XMLCALL noText(void*, const XML_Char*, int) {}

void emptyHandlers(XML_Parser parser) {
  XML_SetElementHandler(parser, noStart, noEnd);
  XML_SetCharacterDataHandler(parser, noText);
}

bool expatFromFile(XML_Parser parser, const std::filesystem::path& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  bool ok = f != nullptr;
  while (ok) {
    void* buffer = XML_GetBuffer(parser, kReadChunk);
    const std::size_t got = std::fread(buffer, 1, kReadChunk, f);
    ok = XML_ParseBuffer(parser, static_cast<int>(got), got == 0) == XML_STATUS_OK;
    if (got == 0) break;
  }
  if (f) std::fclose(f);
  return ok;
}

template <typename Parse>
double timed(Parse&& parse) {
  const auto start = std::chrono::steady_clock::now();
  parse();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Each iteration parses the same answer with expat alone (empty callbacks) and with the timeline
// handler, in turn, swapping which goes first, so that both see the same machine; the iteration's
// time is the handler's, and the counters give both medians and the median of the pairs' ratios.
void ParseAgainstExpat(benchmark::State& state, bool fromFile) {
  const Answer& a = answerOf(static_cast<int>(state.range(0)));
  const std::u16string path = text::fromUtf8(a.file.string());
  XML_Parser parser = XML_ParserCreate(nullptr);
  TimelineStore store(TimelineKind::Tweets);
  std::vector<double> expat, ours, ratio;
  bool ourTurnFirst = false;  // expat goes first in the first pair
  for (auto _ : state) {
    store.empty(true);  // dropping the previous records is not part of the parse
    bool ok = true;
    HRESULT hr = S_OK;
    double bare = 0, mine = 0;
    const auto runExpat = [&] {
      XML_ParserReset(parser, nullptr);
      emptyHandlers(parser);
      bare = timed([&] {
        ok = fromFile ? expatFromFile(parser, a.file)
                      : XML_Parse(parser, a.bytes.data(), static_cast<int>(a.bytes.size()), 1) ==
                            XML_STATUS_OK;
      });
    };
    const auto runOurs = [&] {
      mine = timed([&] {
        hr = fromFile ? store.parseFile(path) : store.parseBuffer(a.bytes.data(), a.bytes.size());
      });
    };
    bench::takeTurns(ourTurnFirst, runOurs, runExpat);
    if (!ok || FAILED(hr) || store.count() != static_cast<std::size_t>(state.range(0))) {
      state.SkipWithError("a parse failed");
      break;
    }
    state.SetIterationTime(mine);
    expat.push_back(bare);
    ours.push_back(mine);
    ratio.push_back(mine / bare);
  }
  XML_ParserFree(parser);
  state.counters["expat_ms"] = bench::median(expat) * 1000;
  state.counters["ours_ms"] = bench::median(ours) * 1000;
  state.counters["vs_expat"] = bench::median(ratio);
  state.counters["statuses"] = static_cast<double>(state.range(0));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * a.bytes.size()));
}

// One parse from the file, with the heap measured around it: the records (and the list of them)
// stay after the parse; whatever the peak holds beyond them is the parse's own working memory.
void ParseMemory(benchmark::State& state) {
  const Answer& a = answerOf(static_cast<int>(state.range(0)));
  const std::u16string path = text::fromUtf8(a.file.string());
  for (auto _ : state) {
    TimelineStore store(TimelineKind::Tweets);
    store.parseFile(text::fromUtf8(answerOf(1).file.string()));  // the reader and its buffers
    store.empty(true);
    const std::size_t before = heap::inUse();
    heap::resetPeak();
    if (FAILED(store.parseFile(path))) state.SkipWithError("parse failed");
    const std::size_t after = heap::inUse();
    const std::size_t records = after - before;
    state.counters["record_bytes_per_status"] =
        static_cast<double>(records) / static_cast<double>(store.count());
    state.counters["peak_beyond_records_bytes"] = static_cast<double>(heap::peak() - after);
    state.counters["answer_bytes"] = static_cast<double>(a.bytes.size());
  }
}

BENCHMARK_CAPTURE(ParseAgainstExpat, memory, false)
    ->Arg(200)
    ->Arg(2000)
    ->Arg(20000)
    ->UseManualTime()
    ->MinTime(3.0)  // several pairs even at 20,000 statuses, whose median is then worth reading
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ParseAgainstExpat, file, true)
    ->Arg(200)
    ->Arg(2000)
    ->Arg(20000)
    ->UseManualTime()
    ->MinTime(3.0)  // several pairs even at 20,000 statuses, whose median is then worth reading
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ParseMemory)->Arg(200)->Arg(20000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
