// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Driving the library's writing dialogs in tests: a script acts on the dialog once it is up, as a
// person would; message boxes are recorded and answered with OK (or the answer the test sets, for
// a question); the local service behind them
// is the real quorbit-service on loopback, with its fault injection.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Platform/base/Text.h"
#include "Platform/ui/Controls.h"
#include "Platform/ui/Menu.h"
#include "Platform/ui/MessageBox.h"
#include "Platform/ui/ModalHook.h"
#include "Platform/ui/TestDriver.h"
#include "Platform/ui/Window.h"
#include "tests/Service/ServiceHarness.h"
#include "tests/Utils/api/EndpointScope.h"

namespace dialogs_test {

using namespace std::chrono_literals;

// Serves the user-interface thread until condition holds; false when limit ran out first.
inline bool waitUntil(const std::function<bool()>& condition,
                      std::chrono::milliseconds limit = 15s) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    ui::testing::processEvents();
    std::this_thread::sleep_for(2ms);
  }
  return true;
}

inline constexpr std::intptr_t kLeftOpen = -2;

// Runs the steps on dialog templateId once it is up. A dialog still open 30 seconds after the
// steps is ended with kLeftOpen, so a dialog that never ends fails its test instead of hanging.
// The steps run inside the dialog's loop: a dialog they end closes once they return.
class DialogScript {
 public:
  using Steps = std::function<void(WindowHandle dialog)>;

  DialogScript(int templateId, Steps steps) : templateId_(templateId), steps_(std::move(steps)) {
    ui::setModalHook([this](const ui::ModalEvent& event) { return OnModal(event); });
  }
  ~DialogScript() {
    {
      std::lock_guard<std::mutex> guard(lock_);
      done_ = true;
    }
    wake_.notify_all();
    if (watchdog_.joinable()) watchdog_.join();
    ui::setModalHook({});
    ui::testing::processEvents();
  }
  DialogScript(const DialogScript&) = delete;
  DialogScript& operator=(const DialogScript&) = delete;

  // Steps for a dialog that the scripted one opens in turn (each time it opens).
  void also(int templateId, Steps steps) { others_[templateId] = std::move(steps); }
  // The button pressed on every message box from now on (IDOK by default, IDYES, IDNO).
  void answerBoxesWith(int button) { answer_ = button; }

  const std::vector<ui::ModalEvent>& boxes() const { return boxes_; }
  std::vector<std::u16string> boxTexts() const {
    std::vector<std::u16string> texts;
    for (const auto& box : boxes_) texts.push_back(box.text);
    return texts;
  }
  // Serves the user-interface thread until count message boxes have been shown.
  bool waitForBoxes(std::size_t count) {
    return waitUntil([&] { return boxes_.size() >= count; });
  }

 private:
  int OnModal(const ui::ModalEvent& event) {
    if (event.kind == ui::ModalEvent::Kind::MessageBox) {
      boxes_.push_back(event);
      return answer_;
    }
    if (event.kind != ui::ModalEvent::Kind::Dialog) return 0;
    const WindowHandle dialog = event.window;
    if (auto other = others_.find(event.templateId); other != others_.end()) {
      ui::postToUiThread([steps = other->second, dialog] { steps(dialog); });
      return 0;
    }
    if (event.templateId != templateId_) return 0;
    ui::postToUiThread([this, dialog] {
      steps_(dialog);
      StartWatchdog(dialog);
    });
    return 0;
  }

  // Ends the dialog with kLeftOpen unless the script is over within 30 seconds. A thread of its
  // own, since the dialog's loop only ends once the tasks queued for it are done.
  void StartWatchdog(WindowHandle dialog) {
    if (watchdog_.joinable()) return;
    watchdog_ = std::thread([this, dialog] {
      std::unique_lock<std::mutex> guard(lock_);
      if (wake_.wait_for(guard, 30s, [this] { return done_; })) return;
      guard.unlock();
      ui::endDialog(dialog, kLeftOpen);
    });
  }

  std::mutex lock_;
  std::condition_variable wake_;
  bool done_ = false;
  std::thread watchdog_;
  int templateId_;
  Steps steps_;
  std::map<int, Steps> others_;
  std::vector<ui::ModalEvent> boxes_;
  int answer_ = IDOK;
};

inline bool softKeyEnabled(WindowHandle dialog, int command) {
  return ui::isSoftKeyEnabled(ui::menuBarOf(dialog), command);
}

inline void pressSend(WindowHandle dialog) {
  ui::testing::pressKey(dialog, VK_RETURN, ui::testing::kControl);
}

// The real service on a free port, with the demo users' password made up for the run, and the
// library's addresses pointed at it (and its registry file in a fresh folder, which also holds the
// drafts).
class LocalService {
 public:
  explicit LocalService(std::vector<std::string> arguments = {})
      : service_(std::move(arguments)),
        endpoints_({{u"service", base()},
                    {u"versioned-api", base()},
                    {u"photo", base() + u"photo/"},
                    {u"shortener", base() + u"short/"}}) {}

  bool running() const { return service_.running(); }
  std::u16string base() const { return text::fromUtf8(service_.url("")); }
  std::u16string password() const { return text::fromUtf8(service_.password()); }

  // Injects kind ("status:500", "delay:1500", "drop", "none") into the answers of path.
  void fault(const std::string& path, const std::string& kind) {
    quorbit::service::test::HttpClient client;
    quorbit::service::test::HttpRequest request;
    request.method = "POST";
    request.url = service_.url("_control/fault?path=" + path + "&kind=" + kind);
    const auto reply = client.send(request);
    EXPECT_EQ(reply.status, 200) << path << " " << kind;
  }

  // The body of a read request, as demo.
  std::string read(const std::string& path) {
    quorbit::service::test::HttpClient client;
    return client.getAs(service_, path).body;
  }

  // The first <id> of a timeline answer.
  std::u16string firstId(const std::string& path) {
    const std::string answer = read(path);
    const std::size_t start = answer.find("<id>");
    if (start == std::string::npos) return {};
    const std::size_t end = answer.find("</id>", start);
    return text::fromLatin1(answer.substr(start + 4, end - start - 4));
  }

  // How often text occurs in the answer of path.
  int count(const std::string& path, const std::string& text) {
    const std::string answer = read(path);
    int found = 0;
    for (std::size_t at = answer.find(text); at != std::string::npos;
         at = answer.find(text, at + 1)) {
      ++found;
    }
    return found;
  }

 private:
  quorbit::service::test::ServiceProcess service_;
  api_test::EndpointScope endpoints_;
};

}  // namespace dialogs_test
