// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The seam through which tests answer modal dialogs and message boxes without a person.
//
// While a hook is set, it is called on the user-interface thread each time a modal dialog has
// finished WM_INITDIALOG (kind Dialog, with the template id and the dialog's handle), each time
// a message box is about to open (kind MessageBox, with its text, caption and flags) and each time
// the picture chooser is about to open (kind FileChooser, with its title; PicturePicker.h has the
// calls that answer it, to be queued from the hook). For a dialog
// the hook may set controls, press keys (TestDriver.h) and end it; a dialog it leaves open runs its
// loop as usual, so later steps can be queued with ui::postToUiThread. For a message box the
// hook's result is the button; 0 lets the box open for real.
#include <cstdint>
#include <functional>
#include <string>

#include "Platform/base/WindowHandle.h"

namespace ui {

struct ModalEvent {
  enum class Kind { Dialog, MessageBox, FileChooser };
  Kind kind = Kind::Dialog;
  int templateId = 0;
  WindowHandle window = nullptr;  // the dialog, or the message box's owner
  std::u16string text;            // message box text
  std::u16string caption;         // message box caption, or the dialog's title
  std::uint32_t flags = 0;
};

using ModalHook = std::function<int(const ModalEvent& event)>;
// An empty hook removes it.
void setModalHook(ModalHook hook);

}  // namespace ui
