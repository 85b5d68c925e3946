// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The base of every window and dialog object of both deliverables. The object is bound to its
// window when the window is created (WM_CREATE) or the dialog initialised (WM_INITDIALOG) and
// stays bound until the window is destroyed; messages before that are answered without it.
//
// A subclass overrides:
//   HandleMessage - takes the messages it handles and sets handled; for the rest it leaves
//                   handled false, so that the default processing happens (a window's close
//                   that nobody handles destroys it; a dialog's close is Cancel).
// A subclass may override:
//   the destructor - to release what it owns (a dialog holding a menu bar destroys the bar on
//                    WM_DESTROY, the window is gone by the time the destructor runs).
// A subclass lists its commands in commands() (see CommandTable.h): a WM_COMMAND whose id has a row
// runs that row and goes no further; a WM_INITMENUPOPUP updates the menu's items from the rows
// before HandleMessage sees it.
// A subclass must not touch:
//   WindowProcedure, DialogProcedure and window_ - the binding between window and object; use
//   window() to read the handle.
#include <atomic>
#include <cstdint>
#include <string_view>

#include "Platform/base/WindowHandle.h"
#include "Platform/ui/Messages.h"
#include "Shared/ui/CommandTable.h"

class WindowBase {
 public:
  WindowBase() = default;
  virtual ~WindowBase() = default;
  WindowBase(const WindowBase&) = delete;
  WindowBase& operator=(const WindowBase&) = delete;

  // The class's message handler. It sets handled when it takes the message; the base takes none.
  virtual LResult HandleMessage(WindowHandle window, MessageId message, WParam wParam,
                                LParam lParam, bool& handled);

  // Safe from any thread: a dialog's worker reads it while the window may be going.
  WindowHandle window() const { return window_.load(); }

  // The procedures that bind the object and forward to HandleMessage.
  static LResult WindowProcedure(WindowHandle window, MessageId message, WParam wParam,
                                 LParam lParam);
  static LResult DialogProcedure(WindowHandle window, MessageId message, WParam wParam,
                                 LParam lParam);

  // Runs dialog template templateId of the resource bundle modally with this object, owned by
  // owner; returns the dialog's result, or -1 when the template cannot be had.
  std::intptr_t RunDialog(int templateId, WindowHandle owner);
  // Creates a top-level window bound to this object; null when it cannot be made or its
  // WM_CREATE refuses.
  WindowHandle CreateTopLevel(std::u16string_view title);

 protected:
  CommandTable& commands() { return commands_; }
  const CommandTable& commands() const { return commands_; }

 private:
  // The table's part of a message; true when the message was a command the table ran.
  bool AnswerFromCommands(MessageId message, WParam wParam);

  CommandTable commands_;
  std::atomic<WindowHandle> window_{nullptr};
};
