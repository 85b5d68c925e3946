#include "Exe/shell/Tour.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "Exe/shell/MainWindow.h"
#include "Exe/shell/WindowPicture.h"
#include "Platform/base/Text.h"
#include "Platform/shell/SpecialFolders.h"
#include "Platform/ui/ModalHook.h"
#include "Platform/ui/Window.h"

namespace {

using namespace std::chrono_literals;

constexpr auto kLoadTimeout = 30s;
constexpr auto kPollInterval = 50ms;

struct Step {
  const char* name;
  int command;  // the view command, or 0 for the theme change
};

constexpr Step kSteps[] = {
    {"1-friends", 0},
    {"2-mentions", MainWindow::kMentionsView},
    {"3-messages-received", MainWindow::kMessagesView},
    {"4-messages-sent", MainWindow::kMessagesView},
    {"5-favorites", MainWindow::kFavoritesView},
    {"6-friends-theme-1", MainWindow::kFriendsView},
};

class TourRun {
 public:
  TourRun(MainWindow& window, std::string folder) : window_(window), folder_(std::move(folder)) {}

  bool run() {
    bool everyPicture = true;
    for (const Step& step : kSteps) {
      if (step.command != 0) {
        if (step.command == MainWindow::kFriendsView) changeTheme(1);
        onUi([&] { window_.ShowView(step.command); });
      }
      if (!waitUntilShown()) {
        std::fprintf(stderr, "tour: %s did not load\n", step.name);
        everyPicture = false;
        break;
      }
      everyPicture = picture(step.name) && everyPicture;
    }
    changeTheme(0);
    onUi([&] { ui::postMessage(window_.window(), WM_CLOSE, 0, 0); });
    return everyPicture;
  }

 private:
  template <typename Work>
  void onUi(Work work) {
    ui::runOnUiThread(work);
  }

  // A view is shown once its load and its pictures' fetching have ended.
  bool waitUntilShown() {
    const auto deadline = std::chrono::steady_clock::now() + kLoadTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
      bool shown = false;
      onUi([&] {
        TimelineList& list = window_.list();
        shown = list.store() != nullptr && !list.workersRunning();
      });
      if (shown) return true;
      std::this_thread::sleep_for(kPollInterval);
    }
    return false;
  }

  void changeTheme(int theme) {
    onUi([&] {
      window_.settings().Theme = static_cast<std::int16_t>(theme);
      window_.list().ApplyDisplaySettings(true);
    });
  }

  bool picture(const char* name) {
    const std::string path = folder_ + "/" + name + ".png";
    HRESULT result = E_FAIL;
    onUi([&] { result = SaveWindowPicture(window_, text::fromUtf8(path)); });
    if (FAILED(result)) {
      std::fprintf(stderr, "tour: could not write %s\n", path.c_str());
      return false;
    }
    std::printf("%s\n", path.c_str());
    std::fflush(stdout);
    return true;
  }

  MainWindow& window_;
  std::string folder_;
};

std::unique_ptr<std::thread> tourThread;
bool tourResult = false;

}  // namespace

std::function<void(MainWindow&)> StartTour(std::string folder) {
  return [folder](MainWindow& window) {
    // Nobody is there to answer: hints are acknowledged, and any dialog is cancelled.
    ui::setModalHook([](const ui::ModalEvent& event) {
      if (event.kind == ui::ModalEvent::Kind::MessageBox) return IDOK;
      ui::endDialog(event.window, IDCANCEL);
      return 0;
    });
    if (FAILED(shell::createFolder(text::fromUtf8(folder)))) {
      std::fprintf(stderr, "tour: cannot make %s\n", folder.c_str());
    }
    tourThread = std::make_unique<std::thread>([&window, folder] {
      TourRun run(window, folder);
      tourResult = run.run();
    });
  };
}

bool FinishTour() {
  if (!tourThread) return false;
  tourThread->join();
  tourThread.reset();
  ui::setModalHook(nullptr);
  return tourResult;
}
