// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs the whole program inside a test as a person would use it: against the real local service,
// with the user's folders in a fresh temporary place, dialogs and message boxes answered through
// the window layer's test seam, and a script that acts on the running main window from a thread of
// its own.
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "Exe/shell/MainWindow.h"
#include "Platform/shell/WakeScheduler.h"
#include "Platform/ui/ModalHook.h"
#include "tests/Service/ServiceHarness.h"

// Records what was armed instead of starting anything.
class RecordingScheduler : public shell::WakeScheduler {
 public:
  HRESULT arm(const std::string&, const wallclock::CalendarFields&) override {
    ++arms;
    armed = true;
    return S_OK;
  }
  HRESULT clear() override {
    ++clears;
    armed = false;
    return S_OK;
  }
  std::atomic<int> arms{0};
  std::atomic<int> clears{0};
  std::atomic<bool> armed{false};  // a start is pending now
};

// The user's folders (config, cache, run-time) in a temporary folder for the object's lifetime.
class TemporaryUserFolders {
 public:
  TemporaryUserFolders();
  ~TemporaryUserFolders();
  const std::string& root() const { return root_; }

 private:
  std::string root_;
};

// What the modal seam saw.
struct SeenModal {
  ui::ModalEvent::Kind kind;
  int templateId = 0;
  int stringId = 0;         // which of the strings ProgramRun knows a message box showed, or 0
  std::u16string userName;  // the sign-in dialog's user name as it opened
  std::u16string text;      // a message box's text
};

class ProgramRun {
 public:
  using SignInAnswer = std::function<void(WindowHandle dialog)>;
  using Script = std::function<void(ProgramRun& run)>;

  explicit ProgramRun(const quorbit::service::test::ServiceProcess& service);
  ~ProgramRun();

  // Answers for the sign-in dialogs in the order they open; one without an answer is cancelled.
  void answerSignIn(SignInAnswer answer) { signInAnswers_.push_back(std::move(answer)); }
  // Answers for the other dialogs of templateId in the order they open; one without an answer is
  // cancelled with its right soft key (closed with IDCANCEL when it has none).
  void answerDialog(int templateId, SignInAnswer answer) {
    dialogAnswers_[templateId].push_back(std::move(answer));
  }
  static SignInAnswer typeAndSignIn(std::u16string user, std::u16string password);
  // The message box with this known string opens for real and waits until the script closes it
  // (ui::testing::dismissMessageBox on the user-interface thread); boxOpened then counts it.
  void holdBox(int stringId) { heldBox_ = stringId; }
  std::atomic<int> boxOpened{0};

  // Runs the program to its end and returns the exit code. The script runs on its own thread once
  // the main window has signed in; when it returns, the program is closed with the exit command.
  int run(Script script = {}, std::u16string commandLine = u"");

  // For the script: work on the user-interface thread, and waiting for the list.
  void onUi(const std::function<void()>& work);
  // Until no load, check or picture fetch runs; false after the timeout.
  bool waitUntilIdle(std::chrono::milliseconds timeout = std::chrono::seconds(20));
  MainWindow& window() { return *window_; }

  RecordingScheduler scheduler;
  std::vector<SeenModal> seen;
  int count(int templateId) const;
  int boxCount(int stringId) const;

 private:
  int onModal(const ui::ModalEvent& event);

  const quorbit::service::test::ServiceProcess& service_;
  std::vector<SignInAnswer> signInAnswers_;
  std::map<int, std::vector<SignInAnswer>> dialogAnswers_;
  std::size_t nextAnswer_ = 0;
  int heldBox_ = 0;
  MainWindow* window_ = nullptr;
  // Set on the user-interface thread once the program has returned: the script's work is then
  // skipped, because the main window is gone.
  std::atomic<bool> ended_{false};
  std::atomic<bool> driverDone_{false};
  std::mutex seenMutex_;
};

// Remembers demo's sign-in as a previous run would have.
void rememberSignIn(const std::u16string& user, const std::u16string& password);
// Points the program at the service.
void pointAt(const quorbit::service::test::ServiceProcess& service);
