// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/shell/Startup.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Exe/binding/UtilsBinding.h"
#include "Exe/net/ServiceClient.h"
#include "Exe/settings/ProgramSettings.h"
#include "Exe/shell/MainWindow.h"
#include "Exe/shell/ProgramHooks.h"
#include "Exe/shell/ProgramVersion.h"
#include "Platform/base/Text.h"
#include "Platform/device/DesktopState.h"
#include "Platform/registry/UserStore.h"
#include "Platform/res/Resources.h"
#include "Platform/shell/ModuleLoader.h"
#include "Platform/shell/SingleInstance.h"
#include "Platform/shell/TerminationSignals.h"
#include "Platform/ui/Handles.h"
#include "Platform/ui/Menu.h"
#include "Platform/ui/MessageBox.h"
#include "Platform/ui/ProgramIdentity.h"
#include "Platform/ui/Screen.h"
#include "Platform/ui/Window.h"
#include "Shared/ui/WindowLayer.h"

namespace {

// The settings file was set aside: its new path.
constexpr int kSettingsSetAside = 1095;

// Where a later process's message goes; null until the main window exists and after it is gone.
std::atomic<WindowHandle> receivingWindow{nullptr};
std::atomic<MessageId> wakeUpMessage{0};
// A signal asked the program to end before the main window could take it.
std::atomic<bool> endRequested{false};
// The main window and its client while the program runs, for a signal to end the session.
std::atomic<MainWindow*> endingWindow{nullptr};
std::atomic<ServiceClient*> endingClient{nullptr};

void endSession() {
  ui::postToUiThread([] {
    if (MainWindow* window = endingWindow.load()) window->EndSession();
  });
}

// A signal that ends a session closes the program as the exit command does, with the timed start
// cleared and the settings saved; a load or check that runs is abandoned rather than waited for.
// A dialog or message box that is up then ends as its cancel would, because the program's end
// ends every loop that runs.
void requestEnd() {
  endRequested.store(true);
  if (ServiceClient* client = endingClient.load()) client->abandon();
  if (endingWindow.load()) endSession();
}

void receive(shell::InstanceMessage message) {
  WindowHandle window = receivingWindow.load();
  if (!window) return;
  if (message == shell::InstanceMessage::Wake) {
    ui::postMessage(window, wakeUpMessage.load(), 0, 0);
    return;
  }
  ui::postToUiThread([window] {
    if (receivingWindow.load() != window || !ui::isWindow(window)) return;
    ui::show(window, true);
    ui::setFocus(window);
  });
}

std::u16string defaultLaunchPath() {
  const std::string folder = shell::programFolder();
  if (folder.empty()) return {};
  return text::fromUtf8(folder + "/Quorbit");
}

// The settings store opens once per process (the command line's options may have opened it already)
// and sets aside a file it cannot read or write, starting afresh; this process's start is the only
// one that sees it so, because the next one opens the new file.
void TellOfSetAsideSettings(WindowHandle owner, std::u16string_view caption) {
  const std::shared_ptr<registry::Store> store = registry::userStore();
  if (store->openState() != registry::OpenState::Recovered) return;
  const std::u16string kept = text::fromUtf8(store->setAsidePath());
  ui::messageBox(owner, text::formatted(res::string(kSettingsSetAside), {kept.c_str()}), caption,
                 ui::MB_OK | ui::MB_ICONWARNING);
}

// The main window's part of start-up; S_OK when the message loop should run.
HRESULT startMainWindow(MainWindow& window, ServiceClient& client, const StartupOptions& options) {
  const std::u16string launchPath =
      options.launchPath.empty() ? defaultLaunchPath() : options.launchPath;
  if (HRESULT result = window.SetLaunchPath(launchPath); FAILED(result)) return result;
  if (HRESULT result = LoadProgramSettings(window.settings()); FAILED(result)) return result;
  if (FAILED(window.Create())) return E_FAIL;
  receivingWindow.store(window.window());
  endingWindow.store(&window);
  if (endRequested.load()) endSession();
  if (HRESULT result = client.createCacheDirectory(); FAILED(result)) return result;
  Settings& settings = window.settings();
  TellOfSetAsideSettings(window.window(), settings.Caption);
  if (window.ShowRoamingNotice()) {
    ui::messageBox(window.window(), res::string(MainWindow::kRoamingNotice), settings.Caption,
                   ui::MB_OK | ui::MB_ICONINFORMATION);
  }
  // Copies: a failed sign-in may replace the settings' own texts.
  const std::u16string user = settings.LastUser;
  const std::u16string password = settings.LastPassword;
  return window.SignIn(user.c_str(), password.c_str());
}

int runInstance(bool startedByTimer, const StartupOptions& options, ServiceClient& client) {
  // Texts follow the user's locale; a language without a catalogue is English.
  const std::vector<std::string> languages = res::userLanguages();
  const bool bundle = options.resourceBundle.empty() ? res::loadBesideProgram(languages)
                                                     : res::load(options.resourceBundle, languages);
  if (!bundle) return 0;
  std::unique_ptr<shell::WakeScheduler> ownScheduler;
  shell::WakeScheduler* scheduler = options.scheduler;
  if (!scheduler) {
    ownScheduler = shell::makeWakeScheduler();
    scheduler = ownScheduler.get();
  }
  int exitCode = 0;
  // The desktop's media player, network and modem keep the device values current meanwhile.
  device::startDesktopState();
  endingClient.store(&client);
  if (endRequested.load()) client.abandon();
  shell::TerminationSignals signals;
  signals.install(requestEnd);
  {
    MainWindow window(client, *scheduler);
    window.SetWakeUpMessage(wakeUpMessage.load());
    ProgramHooks hooks(window);
    client.setHooks(&hooks);
    if (SUCCEEDED(startMainWindow(window, client, options))) {
      ui::installAccelerators(window.window(), MainWindow::kAcceleratorsId);
      if (options.started) options.started(window);
      // A close during the first sign-in (a signal's) has ended the program already.
      exitCode = ui::isWindow(window.window()) ? ui::runMessageLoop() : kNormalExitCode;
    }
    receivingWindow.store(nullptr);
    endingWindow.store(nullptr);
    // What is left of the main window goes before the workers are waited for; once destroyed
    // (a close), the object no longer names it.
    ui::OwnedWindow(window.window()).reset();
    window.WaitForWorkers();
    client.setHooks(nullptr);
  }
  endingClient.store(nullptr);
  device::stopDesktopState();
  if (!startedByTimer) {
    // A start that ended before the cache folder was made has nothing to purge.
    const std::u16string cache = client.cacheDirectory();
    if (!cache.empty()) UtilsBinding::PurgeCache(cache.c_str(), 0);
  }
  res::unload();
  return exitCode;
}

}  // namespace

bool HasDisplay() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

int RunProgram(std::u16string_view commandLine, const StartupOptions& options) {
  const bool startedByTimer = commandLine == kTimedStartCommandLine;
  const bool display = !options.needsDisplay || HasDisplay();
  if (!display && !startedByTimer) {
    std::fputs(kNoDisplayMessage, stderr);
    return kNoDisplayExitCode;
  }
  if (!InstallWindowLayer()) return 0;
  ui::setProgramIdentity(kDesktopEntryId);
  wakeUpMessage.store(ui::registerWindowMessage(kWakeUpMessageName));
  if (wakeUpMessage.load() == 0) return 0;
  shell::SingleInstance instance(options.instanceFolder);
  bool otherRunning = false;
  if (FAILED(instance.claim(receive, otherRunning))) return 0;
  if (otherRunning) {
    instance.notifyFirst(startedByTimer ? shell::InstanceMessage::Wake
                                        : shell::InstanceMessage::Activate);
    return 0;
  }
  if (!display) {
    std::fputs(kNoDisplayMessage, stderr);
    return kNoDisplayExitCode;
  }
  ServiceClient client;
  return runInstance(startedByTimer, options, client);
}
