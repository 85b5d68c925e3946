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
// - Against nginx: the same requests to nginx serving the service's saved answer as a file, over
//   1 and over 20 kept-alive connections, taking turns. Reported: both rates and the medians of
//   the ratios (service over nginx). Skipped when nginx is not installed (scripts/install-deps.sh
//   installs it).
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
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

using Clients = std::vector<std::unique_ptr<Client>>;

// Requests per second of `total` requests spread evenly over the first `connections` clients,
// each on a thread of its own, timed from a common start to the last answer.
double burst(Clients& clients, int connections, int total, std::atomic<bool>& ok) {
  std::latch ready(connections + 1);
  std::vector<std::thread> threads;
  for (int c = 0; c < connections; ++c) {
    threads.emplace_back([&, c] {
      Client& client = *clients[static_cast<std::size_t>(c)];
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
  burst(f.clients, kManyConnections, kRequestsPerBurst / 4, ok);  // every connection open and warm
  std::vector<double> one, many, ratio;
  bool oneFirst = true;
  for (auto _ : state) {
    double single = 0, parallel = 0;
    bench::takeTurns(
        oneFirst, [&] { single = burst(f.clients, 1, kRequestsPerBurst, ok); },
        [&] { parallel = burst(f.clients, kManyConnections, kRequestsPerBurst, ok); });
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

// nginx serving one saved answer from a folder of its own, on a free loopback port, for as long
// as it lives. Two workers, like a small server's setting; no log of requests.
class Nginx {
 public:
  explicit Nginx(const std::string& body) {
    const std::string binary = "/usr/sbin/nginx";
    if (::access(binary.c_str(), X_OK) != 0) return;
    folder_ = std::filesystem::temp_directory_path() / ("quorbit-bench-nginx-" +
                                                         std::to_string(::getpid()));
    std::filesystem::create_directories(folder_ / "root" / "statuses");
    std::ofstream(folder_ / "root" / kPath, std::ios::binary) << body;
    port_ = freePort();
    std::ofstream(folder_ / "nginx.conf")
        << "daemon off;\nworker_processes 2;\npid " << (folder_ / "nginx.pid").string()
        << ";\nerror_log " << (folder_ / "error.log").string()
        << ";\nevents { worker_connections 256; }\n"
           "http {\n  access_log off;\n  keepalive_requests 1000000;\n"
           "  client_body_temp_path " << (folder_ / "tmp").string() << ";\n"
           "  server {\n    listen 127.0.0.1:" << port_ << ";\n    root "
        << (folder_ / "root").string()
        << ";\n    default_type application/xml;\n  }\n}\n";
    pid_ = ::fork();
    if (pid_ == 0) {
      const std::string conf = (folder_ / "nginx.conf").string();
      const std::string prefix = folder_.string() + "/";
      ::execl(binary.c_str(), "nginx", "-p", prefix.c_str(), "-c", conf.c_str(),
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    for (int i = 0; i < 500 && pid_ > 0 && !answers(); ++i) ::usleep(10000);
  }
  ~Nginx() {
    if (pid_ > 0) {
      ::kill(pid_, SIGTERM);
      ::waitpid(pid_, nullptr, 0);
    }
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }
  Nginx(const Nginx&) = delete;
  Nginx& operator=(const Nginx&) = delete;

  bool running() const { return pid_ > 0 && port_ > 0; }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/" + kPath; }

 private:
  static int freePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
      port = ntohs(address.sin_port);
    }
    ::close(fd);
    return port;
  }
  bool answers() const {
    Client probe(url(), "");
    return probe.request(true);
  }

  std::filesystem::path folder_;
  int port_ = 0;
  pid_t pid_ = -1;
};

// The service's answer as it is saved by a client, for nginx to serve.
std::string savedAnswer(Fixture& f) {
  std::string body;
  CURL* easy = curl_easy_init();
  const std::string userpwd = "demo:" + f.service.password();
  curl_easy_setopt(easy, CURLOPT_URL, f.service.url(kPath).c_str());
  curl_easy_setopt(easy, CURLOPT_USERPWD, userpwd.c_str());
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION,
                   +[](char* data, std::size_t size, std::size_t count, void* out) {
                     static_cast<std::string*>(out)->append(data, size * count);
                     return size * count;
                   });
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
  const bool ok = curl_easy_perform(easy) == CURLE_OK;
  curl_easy_cleanup(easy);
  return ok ? body : std::string();
}

void BM_ServiceAgainstNginx(benchmark::State& state) {
  Fixture& f = fixture();
  if (!f.service.running()) {
    state.SkipWithError("the local service did not start");
    return;
  }
  const std::string body = savedAnswer(f);
  Nginx nginx(body);
  if (body.empty() || !nginx.running()) {
    state.SkipWithError("nginx is not installed or did not start");
    return;
  }
  Clients anchors;
  for (int i = 0; i < kManyConnections; ++i) {
    anchors.push_back(std::make_unique<Client>(nginx.url(), "demo:" + f.service.password()));
  }
  std::atomic<bool> ok = true;
  burst(f.clients, kManyConnections, kRequestsPerBurst / 4, ok);
  burst(anchors, kManyConnections, kRequestsPerBurst / 4, ok);
  std::vector<double> ours1, nginx1, ours20, nginx20, ratio1, ratio20;
  bool oursFirst = true;
  for (auto _ : state) {
    for (int connections : {1, kManyConnections}) {
      double ours = 0, anchor = 0;
      bench::takeTurns(
          oursFirst, [&] { ours = burst(f.clients, connections, kRequestsPerBurst, ok); },
          [&] { anchor = burst(anchors, connections, kRequestsPerBurst, ok); });
      (connections == 1 ? ours1 : ours20).push_back(ours);
      (connections == 1 ? nginx1 : nginx20).push_back(anchor);
      (connections == 1 ? ratio1 : ratio20).push_back(ours / anchor);
    }
  }
  if (!ok) state.SkipWithError("a request failed");
  state.counters["rps_1"] = median(ours1);
  state.counters["nginx_rps_1"] = median(nginx1);
  state.counters["ratio_1"] = median(ratio1);
  state.counters["rps_20"] = median(ours20);
  state.counters["nginx_rps_20"] = median(nginx20);
  state.counters["ratio_20"] = median(ratio20);
}
BENCHMARK(BM_ServiceAgainstNginx)->Iterations(10)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
