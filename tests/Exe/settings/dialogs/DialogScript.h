// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs a modal dialog with a script in place of a person: once the dialog is up, steps act on it
// through the test driver; message boxes it opens meanwhile are recorded and answered with OK.
// A dialog that the steps leave open is ended with kLeftOpen, so a faulty dialog fails the test
// instead of hanging it.
#include <functional>
#include <vector>

#include "Platform/ui/Messages.h"
#include "Platform/ui/ModalHook.h"
#include "Platform/ui/TestDriver.h"
#include "Platform/ui/Window.h"

inline constexpr std::intptr_t kLeftOpen = -2;

class DialogScript {
 public:
  using Steps = std::function<void(WindowHandle dialog)>;

  DialogScript(int templateId, Steps steps) : templateId_(templateId), steps_(std::move(steps)) {
    ui::setModalHook([this](const ui::ModalEvent& event) { return OnModal(event); });
  }
  ~DialogScript() {
    ui::setModalHook({});
    ui::testing::processEvents();  // runs what the script queued after its dialog ended
  }
  DialogScript(const DialogScript&) = delete;
  DialogScript& operator=(const DialogScript&) = delete;

  // Message boxes shown while the script ran.
  const std::vector<ui::ModalEvent>& boxes() const { return boxes_; }
  int dialogsOpened() const { return dialogsOpened_; }

 private:
  int OnModal(const ui::ModalEvent& event) {
    if (event.kind == ui::ModalEvent::Kind::MessageBox) {
      boxes_.push_back(event);
      return IDOK;
    }
    if (event.templateId != templateId_) return 0;
    ++dialogsOpened_;
    const WindowHandle dialog = event.window;
    ui::postToUiThread([this, dialog] {
      steps_(dialog);
      ui::postToUiThread([dialog] {
        if (ui::isWindow(dialog)) ui::endDialog(dialog, kLeftOpen);
      });
    });
    return 0;
  }

  int templateId_;
  Steps steps_;
  std::vector<ui::ModalEvent> boxes_;
  int dialogsOpened_ = 0;
};
