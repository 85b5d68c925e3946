// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the service client asks of the running program: the read address in force (read again at
// each sign-in, Shared/service/ServiceEndpoints.h), the timeline count from the settings as handed
// to the workers, the sign-in prompt of the main window, the remembered sign-in and one-time hints
// of the settings, the cache purge of the utils library and the wait cursor of the window layer.
//
// The service client calls the prompt and the hints from the load worker; they touch windows and
// the settings, so they are carried out on the user-interface thread while the worker waits.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Exe/net/ServiceClientHooks.h"
#include "Shared/ui/WaitCursor.h"

class MainWindow;

class ProgramHooks : public ServiceClientHooks {
 public:
  explicit ProgramHooks(MainWindow& window);
  ProgramHooks(const ProgramHooks&) = delete;
  ProgramHooks& operator=(const ProgramHooks&) = delete;

  std::u16string apiBase() const override;
  std::int32_t timelineCount() const override;
  HRESULT askSignIn(OptionalText userName, OptionalText password) override;
  HRESULT rememberSignIn(OptionalText userName, OptionalText password) override;
  // Kept in the registry for the library's writing dialogs (Shared/settings/TextLimit.h).
  void textLimitLearned(std::u16string_view userName, std::optional<std::int32_t> limit) override;
  void uploadsLearned(std::u16string_view userName, bool serverUploads) override;
  void signInAccepted() override;
  HRESULT showOneTimeMessage(std::int32_t id) override;
  HRESULT purgeCache(std::u16string_view folder, bool deleteEveryFile) override;
  void showWaitCursor(bool shown) override;

 private:
  MainWindow& window_;
  std::vector<std::unique_ptr<WaitCursor>> cursors_;  // innermost last; user-interface thread
};
