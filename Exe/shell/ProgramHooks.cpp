// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/shell/ProgramHooks.h"

#include <optional>

#include "Exe/binding/UtilsBinding.h"
#include "Exe/shell/MainWindow.h"
#include "Platform/ui/Screen.h"
#include "Platform/ui/Window.h"
#include "Shared/service/ServiceEndpoints.h"
#include "Shared/settings/ServerUploads.h"
#include "Shared/settings/TextLimit.h"

namespace {

std::optional<std::u16string> copyOf(ServiceClientHooks::OptionalText text) {
  if (!text) return std::nullopt;
  return std::u16string(*text);
}

// Runs call on the user-interface thread and returns its result; E_FAIL when the layer is gone.
template <typename Call>
HRESULT onUiThread(Call call) {
  HRESULT result = E_FAIL;
  if (!ui::runOnUiThread([&] { result = call(); })) return E_FAIL;
  return result;
}

}  // namespace

ProgramHooks::ProgramHooks(MainWindow& window) : window_(window) {}

std::u16string ProgramHooks::apiBase() const { return currentEndpoints()->readApi; }

// Called on the load and check workers.
std::int32_t ProgramHooks::timelineCount() const { return window_.settings().WorkerCopy().Tweets; }

HRESULT ProgramHooks::askSignIn(OptionalText userName, OptionalText password) {
  // The worker's views may not outlive the call; the prompt gets its own copies.
  auto user = copyOf(userName);
  auto pass = copyOf(password);
  return onUiThread([&] {
    return window_.AskSignIn(user ? user->c_str() : nullptr, pass ? pass->c_str() : nullptr, true);
  });
}

void ProgramHooks::signInAccepted() {
  onUiThread([&] {
    window_.SignInAccepted();
    window_.UpdateTitle();
    return S_OK;
  });
}

HRESULT ProgramHooks::rememberSignIn(OptionalText userName, OptionalText password) {
  if (!userName || !password) return E_INVALIDARG;
  return onUiThread([&] { return window_.settings().RememberSignIn(*userName, *password); });
}

void ProgramHooks::textLimitLearned(std::u16string_view userName,
                                    std::optional<std::int32_t> limit) {
  // Settings are written on the user-interface thread, as the remembered sign-in is.
  onUiThread([&] { return limit ? StoreTextLimit(userName, *limit) : ForgetTextLimit(userName); });
}

void ProgramHooks::uploadsLearned(std::u16string_view userName, bool serverUploads) {
  onUiThread([&] { return StoreServerUploads(userName, serverUploads); });
}

// The load worker hands the hint to the main window and goes on: while a box waits for the user,
// the worker would otherwise still count as running and hold up the checks and the close. A hint
// whose window has gone by the time it comes is dropped and stays due for a later run.
HRESULT ProgramHooks::showOneTimeMessage(std::int32_t id) {
  return ui::postMessage(window_.window(), MainWindow::kShowHint, static_cast<WParam>(id), 0)
             ? S_OK
             : E_FAIL;
}

HRESULT ProgramHooks::purgeCache(std::u16string_view folder, bool deleteEveryFile) {
  const std::u16string path(folder);
  return UtilsBinding::PurgeCache(path.c_str(), deleteEveryFile ? 1 : 0);
}

void ProgramHooks::showWaitCursor(bool shown) {
  // The stack of shown cursors is only touched on the user-interface thread.
  ui::runOnUiThread([&] {
    if (shown) {
      cursors_.push_back(std::make_unique<WaitCursor>());
    } else if (!cursors_.empty()) {
      cursors_.pop_back();
    }
  });
}
