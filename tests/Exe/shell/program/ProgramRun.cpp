// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/Exe/shell/program/ProgramRun.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <thread>

#include "Exe/settings/SignInDialog.h"
#include "Exe/shell/Startup.h"
#include "Platform/base/Text.h"
#include "Platform/registry/UserStore.h"
#include "Platform/res/Resources.h"
#include "Platform/ui/Menu.h"
#include "Platform/ui/MessageBox.h"
#include "Platform/ui/TestDriver.h"
#include "Platform/ui/Window.h"
#include "Shared/service/ServiceAddress.h"
#include "Shared/settings/Settings.h"

TemporaryUserFolders::TemporaryUserFolders() {
  char pattern[] = "/tmp/quorbit-program-XXXXXX";
  root_ = ::mkdtemp(pattern);
  for (const char* name : {"config", "cache", "run"}) {
    std::filesystem::create_directory(root_ + "/" + name);
    ::chmod((root_ + "/" + name).c_str(), 0700);
  }
  ::setenv("XDG_CONFIG_HOME", (root_ + "/config").c_str(), 1);
  ::setenv("XDG_CACHE_HOME", (root_ + "/cache").c_str(), 1);
  ::setenv("XDG_RUNTIME_DIR", (root_ + "/run").c_str(), 1);
  // Comes after the variables are set, so that a store location taken from them lies in the new
  // folders.
  registry::useDefaultStore();
}

TemporaryUserFolders::~TemporaryUserFolders() {
  // The store is pointed away from the user's folders before they are deleted.
  registry::useStoreAt(root_ + "/closed/registry.db");
  std::filesystem::remove_all(root_);
}

// ASSERT_EQ leaves only this function: a failure is recorded, but the caller carries on unless it
// checks for it.
void rememberSignIn(const std::u16string& user, const std::u16string& password) {
  Settings settings;
  ASSERT_EQ(settings.RememberSignIn(user, password), S_OK);
}

void pointAt(const quorbit::service::test::ServiceProcess& service) {
  const std::string base = "http://127.0.0.1:" + std::to_string(service.port()) + "/";
  ASSERT_EQ(StoreServiceAddress(text::fromUtf8(base)), S_OK);
}

ProgramRun::ProgramRun(const quorbit::service::test::ServiceProcess& service) : service_(service) {}

ProgramRun::~ProgramRun() { ui::setModalHook(nullptr); }

// Both strings are captured by value because the answer runs later, when the dialog opens. Each
// field is emptied first, so a name already filled in does not mix with the typed one.
ProgramRun::SignInAnswer ProgramRun::typeAndSignIn(std::u16string user, std::u16string password) {
  return [user, password](WindowHandle dialog) {
    WindowHandle userEdit = ui::control(dialog, SignInDialog::kUserNameEdit);
    ui::setText(userEdit, u"");
    ui::testing::typeText(userEdit, user);
    WindowHandle passwordEdit = ui::control(dialog, SignInDialog::kPasswordEdit);
    ui::setText(passwordEdit, u"");
    ui::testing::typeText(passwordEdit, password);
    ui::testing::pressSoftKey(dialog, 0);
  };
}

int ProgramRun::onModal(const ui::ModalEvent& event) {
  SeenModal record{event.kind, event.templateId, 0, {}, {}};
  if (event.kind == ui::ModalEvent::Kind::MessageBox) {
    record.text = event.text;
    for (int id : {226, 228, 300, 301, 302, 303, 1000, 1080}) {
      if (event.text == res::string(id)) record.stringId = id;
    }
    std::lock_guard lock(seenMutex_);
    seen.push_back(record);
    if (heldBox_ != 0 && record.stringId == heldBox_) {
      boxOpened.fetch_add(1);
      return 0;  // the box opens and runs its own loop
    }
    return (event.flags & 0xF) == ui::MB_YESNO ? IDYES : IDOK;
  }
  if (event.templateId == SignInDialog::kTemplateId) {
    record.userName = ui::text(ui::control(event.window, SignInDialog::kUserNameEdit));
  }
  {
    std::lock_guard lock(seenMutex_);
    seen.push_back(record);
  }
  auto answers = dialogAnswers_.find(event.templateId);
  if (event.templateId == SignInDialog::kTemplateId && nextAnswer_ < signInAnswers_.size()) {
    signInAnswers_[nextAnswer_++](event.window);
  } else if (answers != dialogAnswers_.end() && !answers->second.empty()) {
    const SignInAnswer answer = std::move(answers->second.front());
    answers->second.erase(answers->second.begin());
    answer(event.window);
  } else if (!ui::testing::pressSoftKey(event.window, 1)) {  // cancel
    ui::endDialog(event.window, IDCANCEL);
  }
  return 0;
}

int ProgramRun::run(Script script, std::u16string commandLine) {
  ui::setModalHook([this](const ui::ModalEvent& event) { return onModal(event); });
  StartupOptions options;
  options.resourceBundle = QUORBIT_BIN_DIR "/QuorbitRes.rcc";
  options.scheduler = &scheduler;
  options.launchPath = u"" QUORBIT_BIN_DIR "/Quorbit";
  std::thread driver;
  options.started = [&](MainWindow& window) {
    window_ = &window;
    // The script can be captured by reference because the thread is joined before run returns.
    driver = std::thread([this, &script] {
      if (script) script(*this);
      // A load still running would refuse the close; a hung run fails its test instead of hanging.
      waitUntilIdle();
      onUi([this] { ui::testing::chooseMenuItem(window_->window(), 1, MainWindow::kExit); });
      driverDone_ = true;
    });
  };
  const int exitCode = RunProgram(commandLine, options);
  // The program may end before the script does (a cancelled sign-in closes it at once); the script
  // may then be waiting for this thread, so serve it until it has finished.
  ended_ = true;
  // If the window never reported in, there is no driver thread and both the loop and the join are
  // skipped.
  while (driver.joinable() && !driverDone_) {
    ui::testing::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  if (driver.joinable()) driver.join();
  window_ = nullptr;
  ui::setModalHook(nullptr);
  return exitCode;
}

// ended_ is tested on the user-interface thread, the same one that sets it, so the program cannot
// end between the test and the work.
void ProgramRun::onUi(const std::function<void()>& work) {
  ui::runOnUiThread([&] {
    if (!ended_) work();
  });
}

bool ProgramRun::waitUntilIdle(std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    // The end of the program counts as idle, so a script does not sit out the timeout after the
    // window has gone.
    if (ended_) return true;
    bool idle = false;
    onUi([&] {
      TimelineList& list = window_->list();
      idle = !list.busy() && !list.workersRunning();
    });
    if (idle) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// Reads seen without the mutex, so call it once run has returned.
int ProgramRun::count(int templateId) const {
  int n = 0;
  for (const SeenModal& s : seen)
    n += s.kind == ui::ModalEvent::Kind::Dialog && s.templateId == templateId;
  return n;
}

// Dialogs are recorded with stringId 0 too, so only a nonzero id counts message boxes alone.
int ProgramRun::boxCount(int stringId) const {
  int n = 0;
  for (const SeenModal& s : seen) n += s.stringId == stringId;
  return n;
}
