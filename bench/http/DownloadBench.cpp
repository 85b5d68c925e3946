// Downloading an 8 MB answer (the largest one the transport takes) to a file through HttpTransport
// against `curl -o` of the same address, and the number of connections the server sees for 20
// requests in a row.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "Shared/http/HttpTransport.h"
#include "tests/support/TestServer.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kAnswerSize = HttpTransport::kMaxFileAnswer;

struct Fixture {
  Fixture() : answer(kAnswerSize, 'x') {
    answer.front() = '<';  // the transport takes only what can be an XML document
    server.server().Get("/big.xml", [this](const httplib::Request&, httplib::Response& response) {
      response.set_content_provider(
          kAnswerSize, "text/xml",
          [this](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            return sink.write(answer.data() + offset, std::min<std::size_t>(length, 64 * 1024));
          });
    });
    server.server().Get("/small.xml", [](const httplib::Request&, httplib::Response& response) {
      response.set_content("<statuses/>", "text/xml");
    });
    server.start();
    file = fs::temp_directory_path() / ("quorbit-bench-" + std::to_string(::getpid()) + ".xml");
    transport.setCredentials(u"bench", u"bench");
  }
  ~Fixture() { fs::remove(file); }

  std::string answer;
  testing_support::TestServer server;
  fs::path file;
  HttpTransport transport;
};

Fixture& fixture() {
  static Fixture instance;
  return instance;
}

double secondsOf(const std::function<bool()>& run, bool& ok) {
  const auto start = Clock::now();
  ok = run() && ok;
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_DownloadAgainstCurlCommand(benchmark::State& state) {
  Fixture& f = fixture();
  const std::u16string address = f.server.url16("/big.xml");
  const std::string command =
      "curl -s -o '" + f.file.string() + "' '" + f.server.url("/big.xml") + "'";
  double transport = 0, curl = 0;
  bool ok = true;
  for (auto _ : state) {
    transport += secondsOf(
        [&] { return f.transport.downloadToFile(address, f.file.u16string(), true) == S_OK; }, ok);
    curl += secondsOf([&] { return std::system(command.c_str()) == 0; }, ok);
  }
  if (!ok || fs::file_size(f.file) != kAnswerSize) state.SkipWithError("a download failed");
  const double runs = static_cast<double>(state.iterations());
  state.counters["transport_ms"] = transport / runs * 1000;
  state.counters["curl_ms"] = curl / runs * 1000;
  state.counters["ratio"] = transport / curl;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kAnswerSize * 2));
}
BENCHMARK(BM_DownloadAgainstCurlCommand)->Iterations(10)->Unit(benchmark::kMillisecond);

void BM_ConnectionsFor20Requests(benchmark::State& state) {
  for (auto _ : state) {
    testing_support::TestServer server;
    server.server().Get("/statuses/friends_timeline.xml",
                        [](const httplib::Request&, httplib::Response& response) {
                          response.set_content("<statuses/>", "text/xml");
                        });
    server.start();
    HttpTransport transport;
    transport.setCredentials(u"bench", u"bench");
    const std::u16string address = server.url16("/statuses/friends_timeline.xml?count=20");
    const fs::path file = fixture().file;
    for (int i = 0; i < 20; ++i) transport.downloadToFile(address, file.u16string(), true);
    state.counters["requests"] = server.requests();
    state.counters["connections"] = static_cast<double>(server.connections());
  }
}
BENCHMARK(BM_ConnectionsFor20Requests)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
