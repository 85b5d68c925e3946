// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The base of every dialog of both deliverables. It owns what each dialog would otherwise repeat:
// the modal run from a template of the resource bundle, the full-screen set-up, the soft-key menu
// bar's life (made before OnInit, destroyed with the window), the title, the bold title font, the
// Back key, and Cancel/Escape. A set-up step that fails ends the dialog with IDCANCEL.
//
// A subclass overrides:
//   OnInit        - sets up its own controls once the window, the bar and the title exist;
//                   false ends the dialog with IDCANCEL.
// A subclass lists its commands (menu, soft key, button, edit change with its code) as rows of
// commands() in its constructor; the base's rows send IDOK to OnOk and IDCANCEL to OnCancel, and a
// command without a row is ignored. Menu items are enabled, checked and labelled by the rows.
// A subclass may override:
//   OnOk          - the left soft key's IDOK (also Ctrl+Return); the base ends with IDOK.
//   OnCancel      - Cancel, Escape and the Back key without an edit to delete in; the base ends
//                   with IDCANCEL.
//   OnSize        - the client area's new size; the base stretches the title controls across.
//   StaticTextColour - the text colour of a static control (a title, a grey note, a link); false
//                   leaves the system's colours. The background always stays the system's.
//   OnMessage     - any other message; return true when it was taken, with its result.
//   RouteToControls - sees every message first, so that a hosted list (OwnerDrawList's
//                   RouteParentMessage) takes its draw, measure, notify and size messages; set
//                   handled when it was taken.
//   the destructor - to wipe or release what the subclass owns (the window is gone by then).
// A subclass must not touch:
//   HandleMessage - the dispatcher; it calls the functions above.
#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "Platform/base/Result.h"
#include "Platform/base/WindowHandle.h"
#include "Platform/ui/Geometry.h"
#include "Platform/ui/Handles.h"
#include "Platform/ui/Window.h"
#include "Shared/ui/WindowBase.h"

struct DialogSetup {
  int templateId = 0;
  int menuBarId = 0;          // 0: the dialog has no soft-key bar
  int titleString = 0;        // 0: the template's own title
  bool overrideBack = false;  // Back deletes a character in the focused edit (dialogs that edit)
  bool clearStyleOnPocketPC = false;    // the dialog's window style becomes 0 after set-up
  std::vector<int> titleControls = {};  // shown in the bold title font and stretched across
};

class DialogBase : public WindowBase {
 public:
  explicit DialogBase(DialogSetup setup);
  ~DialogBase() override;

  // Runs the dialog modally over owner (null: no owner); the result End gave (IDOK, IDCANCEL, ...),
  // or -1 when the template cannot be had.
  std::intptr_t Run(WindowHandle owner);

  LResult HandleMessage(WindowHandle window, MessageId message, WParam wParam, LParam lParam,
                        bool& handled) final;

 protected:
  virtual bool OnInit() = 0;
  virtual void OnOk();
  virtual void OnCancel();
  virtual void OnSize(int width, int height);
  virtual bool StaticTextColour(int controlId, Colour& colour) const;
  virtual bool OnMessage(MessageId message, WParam wParam, LParam lParam, LResult& result);
  virtual LResult RouteToControls(WindowHandle window, MessageId message, WParam wParam,
                                  LParam lParam, bool& handled);

  // Ends the modal run with result (safe to call more than once; the first result stands).
  void End(std::intptr_t result);
  WindowHandle Control(int id) const;
  WindowHandle menuBar() const { return menuBar_.get(); }
  // Enables or greys the soft key, wherever it sits, that sends command.
  void EnableSoftKey(int command, bool enabled);
  // The text of control id, at most maxChars characters (0: all of it).
  std::u16string ControlText(int id, int maxChars = 0) const;
  const DialogSetup& setup() const { return setup_; }

 private:
  bool InitDialog();
  void DestroyMenuBar();

  DialogSetup setup_;
  // The bar and the end are also reached from a dialog's worker thread (End, EnableSoftKey); the
  // calls themselves go to the user-interface thread.
  ui::OwnedWindow menuBar_;
  ui::Font titleFont_;
  std::atomic<bool> ended_{false};
};
