// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the service client asks of the rest of the program: the settings it reads when it builds a
// request, and the windows, settings and utils-library entries it calls after a load or at
// sign-out. The defaults stand for a program without those parts: the built-in address and count,
// nothing shown, and every call successful.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/base/Result.h"
#include "Shared/service/ServiceEndpoints.h"

class ServiceClientHooks {
 public:
  using OptionalText = std::optional<std::u16string_view>;

  virtual ~ServiceClientHooks() = default;

  // The address of the service's REST interface, ending with "/".
  virtual std::u16string apiBase() const { return ServiceEndpoints::defaults().readApi; }
  // How many entries a timeline request asks for; read each time a request is built.
  virtual std::int32_t timelineCount() const { return 20; }

  // The sign-in prompt of the main window, pre-filled; opened after the service refused the
  // credentials of a foreground load (called on that load's worker thread).
  virtual HRESULT askSignIn(OptionalText userName, OptionalText password) { return S_OK; }
  // A foreground load with the current credentials succeeded (called on that load's worker
  // thread).
  virtual void signInAccepted() {}
  // Records a sign-in the service accepted (account entry and last sign-in).
  virtual HRESULT rememberSignIn(OptionalText userName, OptionalText password) { return S_OK; }
  // The text limit the server of an accepted sign-in told (0: none), or none when it told none
  // (called on the load's worker thread).
  virtual void textLimitLearned(std::u16string_view userName, std::optional<std::int32_t> limit) {}
  // Whether the server of an accepted sign-in takes photo uploads itself (called on the load's
  // worker thread, after textLimitLearned).
  virtual void uploadsLearned(std::u16string_view userName, bool serverUploads) {}
  // Shows the hint with this string id once ever, or hands it on to be shown that way without
  // waiting for the user's answer (called on the load's worker thread); fails when it was shown
  // before or cannot be handed on.
  virtual HRESULT showOneTimeMessage(std::int32_t id) { return S_OK; }
  // Cleans the cache folder; with deleteEveryFile every file goes, otherwise the answer files and
  // old or surplus pictures.
  virtual HRESULT purgeCache(std::u16string_view folder, bool deleteEveryFile) { return S_OK; }
  // The wait cursor around a long operation on the user-interface thread; false restores the
  // cursor shown before.
  virtual void showWaitCursor(bool shown) {}
};
