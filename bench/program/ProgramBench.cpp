// SPDX-License-Identifier: GPL-3.0-or-later
// The program against the local service: the time from starting the Quorbit program (its tour
// program quorbit-tour, a fresh process each time: loading, the window layer, sign-in, the first
// fetch) to its first picture of the friends timeline, and how many rows are drawn per second
// while the list scrolls through 200 rows. Both run off the screen (QT_QPA_PLATFORM=offscreen) with
// the user's folders in a fresh temporary place, so each start fetches everything from the service.
//
// The start-up is paired with an anchor started the same way, a fresh process each time: this
// program run as a bare Qt window that fetches the same 20-status answer with one libcurl
// request, parses it with expat, draws its texts as rows and saves that picture. The two take turns
// within each iteration; the counters give both medians and the median of the pairs' ratios. The
// program's first picture also waits for the rows' profile pictures, which the anchor does not
// fetch.
//
//   bench_program --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <expat.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <QWidget>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include "Exe/settings/ProgramSettings.h"
#include "Exe/shell/MainWindow.h"
#include "Exe/shell/Startup.h"
#include "Platform/base/Text.h"
#include "Platform/registry/UserStore.h"
#include "Platform/ui/Controls.h"
#include "Platform/ui/TestDriver.h"
#include "Platform/ui/Window.h"
#include "Shared/service/ServiceAddress.h"
#include "Shared/settings/Settings.h"
#include "bench/support/PairedRuns.h"
#include "tests/Service/ServiceHarness.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
using quorbit::service::test::ServiceProcess;

class NullScheduler : public shell::WakeScheduler {
 public:
  HRESULT arm(const std::string&, const wallclock::CalendarFields&) override { return S_OK; }
  HRESULT clear() override { return S_OK; }
};

// Fresh user folders, pointed at the service, signed in as demo, asking for `tweets` entries.
class Session {
 public:
  Session(const ServiceProcess& service, int tweets) {
    char pattern[] = "/tmp/quorbit-bench-XXXXXX";
    root_ = ::mkdtemp(pattern);
    for (const char* name : {"config", "cache", "run"}) {
      std::filesystem::create_directory(root_ + "/" + name);
      ::chmod((root_ + "/" + name).c_str(), 0700);
    }
    ::setenv("XDG_CONFIG_HOME", (root_ + "/config").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (root_ + "/cache").c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", (root_ + "/run").c_str(), 1);
    registry::useDefaultStore();
    StoreServiceAddress(text::fromUtf8("http://127.0.0.1:" + std::to_string(service.port()) + "/"));
    Settings settings;
    LoadProgramSettings(settings);
    settings.Tweets = tweets;
    settings.OTM[0] = settings.OTM[1] = 1;  // no hints in the way
    settings.Save();
    settings.RememberSignIn(u"demo", text::fromUtf8(service.password()));
  }
  ~Session() {
    registry::useStoreAt(root_ + "/closed/registry.db");
    std::filesystem::remove_all(root_);
  }

 private:
  std::string root_;
};

// Counts the rows the main window has drawn, by watching its draw-item messages.
std::atomic<long> rowsDrawn{0};
std::atomic<bool> firstRowDrawn{false};
Clock::time_point firstRowTime;
ui::WindowProc mainProcedure = nullptr;

LResult countingProcedure(WindowHandle window, MessageId message, WParam wParam, LParam lParam) {
  if (message == WM_DRAWITEM) {
    if (!firstRowDrawn.exchange(true)) firstRowTime = Clock::now();
    ++rowsDrawn;
  }
  return ui::callWindowProc(mainProcedure, window, message, wParam, lParam);
}

// Runs the program; script runs on its own thread once the window exists, then the program closes.
void runProgram(const std::function<void(MainWindow&)>& script) {
  NullScheduler scheduler;
  StartupOptions options;
  options.resourceBundle = QUORBIT_BIN_DIR "/QuorbitRes.rcc";
  options.scheduler = &scheduler;
  options.launchPath = u"" QUORBIT_BIN_DIR "/Quorbit";
  std::thread driver;
  options.started = [&](MainWindow& window) {
    mainProcedure = ui::subclassWindow(window.window(), countingProcedure);
    driver = std::thread([&window, &script] {
      script(window);
      ui::runOnUiThread([&] { ui::postMessage(window.window(), WM_CLOSE, 0, 0); });
    });
  };
  RunProgram(u"", options);
  driver.join();
}

void waitUntil(MainWindow& window, const std::function<bool(TimelineList&)>& condition) {
  const auto deadline = Clock::now() + std::chrono::seconds(30);
  while (Clock::now() < deadline) {
    bool met = false;
    ui::runOnUiThread([&] { met = condition(window.list()); });
    if (met) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

bool idle(TimelineList& list) { return !list.busy() && !list.workersRunning(); }

// Starts program with flag and folder (the tour program, which is the program with its tour, or
// this program as the bare anchor) and waits for its first picture in folder; the seconds it
// took, or a negative value when no picture came within 30 seconds.
double secondsToFirstPicture(std::string program, std::string flag, const std::string& folder) {
  char* argv[] = {program.data(), flag.data(), const_cast<char*>(folder.c_str()), nullptr};
  ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const Clock::time_point start = Clock::now();
  pid_t pid = 0;
  if (::posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return -1;
  double seconds = -1;
  while (Clock::now() - start < std::chrono::seconds(30)) {
    std::error_code error;
    if (std::filesystem::exists(folder, error) && !std::filesystem::is_empty(folder, error)) {
      seconds = std::chrono::duration<double>(Clock::now() - start).count();
      break;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(500));
  }
  ::kill(pid, SIGTERM);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return seconds;
}

constexpr const char* kBareFlag = "--bare-first-picture";
constexpr const char* kAddressVariable = "QUORBIT_BENCH_TIMELINE";
constexpr const char* kPasswordVariable = "QUORBIT_BENCH_PASSWORD";
std::string selfPath;

void StartupToFirstRows(benchmark::State& state) {
  ServiceProcess service;
  // The anchor learns the address and the password from its environment, never its arguments.
  ::setenv(kAddressVariable, service.url("statuses/friends_timeline.xml?count=20").c_str(), 1);
  ::setenv(kPasswordVariable, service.password().c_str(), 1);
  int run = 0;
  std::vector<double> ours, anchor, ratio;
  bool oursFirst = true, failed = false;
  for (auto _ : state) {
    const auto start = [&](const std::string& program, const char* flag) {
      Session session(service, 20);
      const std::string folder =
          std::filesystem::temp_directory_path() /
          ("quorbit-bench-tour-" + std::to_string(::getpid()) + "-" + std::to_string(run++));
      const double seconds = secondsToFirstPicture(program, flag, folder);
      std::filesystem::remove_all(folder);
      failed = failed || seconds < 0;
      return seconds;
    };
    double mine = 0, theirs = 0;
    bench::takeTurns(
        oursFirst, [&] { mine = start(QUORBIT_BIN_DIR "/quorbit-tour", "--tour"); },
        [&] { theirs = start(selfPath, kBareFlag); });
    if (failed) {
      state.SkipWithError("the program or the anchor showed no timeline");
      break;
    }
    state.SetIterationTime(mine);
    ours.push_back(mine * 1000);
    anchor.push_back(theirs * 1000);
    ratio.push_back(mine / theirs);
  }
  ::unsetenv(kPasswordVariable);
  state.counters["ours_ms"] = bench::median(ours);
  state.counters["bare_ms"] = bench::median(anchor);
  state.counters["ratio"] = bench::median(ratio);
}
BENCHMARK(StartupToFirstRows)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

void ScrollThroughRows(benchmark::State& state) {
  constexpr int kRows = 200;
  ServiceProcess service({"--statuses", "400"});
  Session session(service, kRows);
  long drawn = 0;
  double seconds = 0;
  int rows = 0;
  for (auto _ : state) {
    runProgram([&](MainWindow& window) {
      waitUntil(window, idle);
      ui::runOnUiThread([&] {
        WindowHandle list = window.list().window();
        rows = ui::listview::itemCount(list);
        ui::listview::ensureVisible(list, 0, false);
        ui::testing::processEvents();
        const long before = rowsDrawn.load();
        const Clock::time_point start = Clock::now();
        // Down one row at a time, each step painted before the next, as a held-down key would.
        for (int row = 0; row < rows; ++row) {
          window.list().SelectItem(row);
          ui::testing::processEvents();
        }
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        drawn += rowsDrawn.load() - before;
      });
    });
  }
  state.counters["rows"] = rows;
  state.counters["rows_drawn"] = static_cast<double>(drawn);
  state.counters["rows_drawn_per_second"] = seconds > 0 ? drawn / seconds : 0;
}
BENCHMARK(ScrollThroughRows)->Unit(benchmark::kMillisecond)->Iterations(3);

// The anchor process ------------------------------------------------------------------------

std::size_t keepBytes(char* data, std::size_t size, std::size_t count, void* out) {
  static_cast<std::string*>(out)->append(data, size * count);
  return size * count;
}

// The statuses' texts, gathered by expat from the answer.
struct Texts {
  std::vector<QString> texts;
  std::string current;
  int depth = 0;  // inside a <text> element
};

void XMLCALL startElement(void* data, const XML_Char* name, const XML_Char**) {
  auto* texts = static_cast<Texts*>(data);
  if (std::strcmp(name, "text") == 0) texts->depth = 1, texts->current.clear();
}
void XMLCALL endElement(void* data, const XML_Char* name) {
  auto* texts = static_cast<Texts*>(data);
  if (texts->depth && std::strcmp(name, "text") == 0) {
    texts->texts.push_back(QString::fromUtf8(texts->current));
    texts->depth = 0;
  }
}
void XMLCALL characters(void* data, const XML_Char* text, int length) {
  auto* texts = static_cast<Texts*>(data);
  if (texts->depth) texts->current.append(text, static_cast<std::size_t>(length));
}

class BareRows : public QWidget {
 public:
  explicit BareRows(std::vector<QString> texts) : texts_(std::move(texts)) { resize(240, 320); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    const int h = 3 * fontMetrics().height() + 4;
    for (std::size_t i = 0; i < texts_.size() && static_cast<int>(i) * h < height(); ++i) {
      painter.drawText(QRect(4, static_cast<int>(i) * h, width() - 8, h), Qt::TextWordWrap,
                       texts_[i]);
    }
  }

 private:
  std::vector<QString> texts_;
};

// A bare Qt window: one fetch, one parse, one picture of its rows in folder.
int bareFirstPicture(int argc, char** argv) {
  const char* address = ::getenv(kAddressVariable);
  const char* password = ::getenv(kPasswordVariable);
  if (argc < 3 || !address || !password) return 2;
  QApplication app(argc, argv);
  std::string answer;
  const std::string credentials = std::string("demo:") + password;
  CURL* handle = curl_easy_init();
  curl_easy_setopt(handle, CURLOPT_URL, address);
  curl_easy_setopt(handle, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
  curl_easy_setopt(handle, CURLOPT_USERPWD, credentials.c_str());
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, keepBytes);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &answer);
  const CURLcode code = curl_easy_perform(handle);
  curl_easy_cleanup(handle);
  if (code != CURLE_OK) return 1;
  Texts texts;
  XML_Parser parser = XML_ParserCreate("UTF-8");
  XML_SetUserData(parser, &texts);
  XML_SetElementHandler(parser, startElement, endElement);
  XML_SetCharacterDataHandler(parser, characters);
  const bool parsed =
      XML_Parse(parser, answer.data(), static_cast<int>(answer.size()), 1) == XML_STATUS_OK;
  XML_ParserFree(parser);
  if (!parsed || texts.texts.empty()) return 1;
  BareRows window(std::move(texts.texts));
  window.show();
  QApplication::processEvents();
  std::filesystem::create_directories(argv[2]);
  return window.grab().save(QString::fromUtf8(argv[2]) + "/1-friends.png") ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], kBareFlag) == 0) return bareFirstPicture(argc, argv);
  selfPath = std::filesystem::read_symlink("/proc/self/exe").string();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
