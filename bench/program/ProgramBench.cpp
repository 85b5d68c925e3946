// SPDX-License-Identifier: GPL-3.0-or-later
// The program against the local service: the time from starting the Quorbit program (its tour
// program quorbit-tour, a fresh process each time: loading, the window layer, sign-in, the first
// fetch) to its first picture of the friends timeline, and how many rows are drawn per second
// while the list scrolls through 200 rows. Both run off the screen (QT_QPA_PLATFORM=offscreen) with
// the user's folders in a fresh temporary place, so each start fetches everything from the service.
#include <benchmark/benchmark.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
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

// Starts the program's tour (the tour program, which is the program with its tour) into folder and
// waits for its first picture; the seconds it took, or a negative value when no picture came within
// 30 seconds.
double secondsToFirstPicture(const std::string& folder) {
  std::string program = QUORBIT_BIN_DIR "/quorbit-tour";
  std::string flag = "--tour";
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

void StartupToFirstRows(benchmark::State& state) {
  ServiceProcess service;
  int run = 0;
  for (auto _ : state) {
    Session session(service, 20);
    const std::string folder =
        std::filesystem::temp_directory_path() /
        ("quorbit-bench-tour-" + std::to_string(::getpid()) + "-" + std::to_string(run++));
    const double seconds = secondsToFirstPicture(folder);
    std::filesystem::remove_all(folder);
    if (seconds < 0) {
      state.SkipWithError("the program showed no timeline");
      break;
    }
    state.SetIterationTime(seconds);
  }
}
BENCHMARK(StartupToFirstRows)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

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

}  // namespace

BENCHMARK_MAIN();
