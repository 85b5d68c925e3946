// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shared/ui/DialogBase.h"

#include <cassert>
#include <utility>

#include "Platform/res/Resources.h"
#include "Platform/ui/DeviceContext.h"
#include "Platform/ui/Menu.h"
#include "Platform/ui/Window.h"
#include "Shared/ui/DialogHelpers.h"
#include "Shared/ui/Layout.h"

DialogBase::DialogBase(DialogSetup setup) : setup_(std::move(setup)) {
  assert(setup_.templateId > 0);  // every dialog runs from a template of the bundle
  commands().Add({{IDOK, [this](int) { OnOk(); }}, {IDCANCEL, [this](int) { OnCancel(); }}});
}

DialogBase::~DialogBase() = default;

std::intptr_t DialogBase::Run(WindowHandle owner) {
  ended_.store(false);
  return RunDialog(setup_.templateId, owner);
}

LResult DialogBase::HandleMessage(WindowHandle window, MessageId message, WParam wParam,
                                  LParam lParam, bool& handled) {
  handled = false;
  const LResult routed = RouteToControls(window, message, wParam, lParam, handled);
  if (handled) return routed;
  handled = true;
  switch (message) {
    case WM_INITDIALOG:
      if (!InitDialog()) End(IDCANCEL);
      return 1;
    case WM_COMMAND:
      return 0;  // a command without a row in the table
    case WM_SIZE:
      OnSize(loWord(static_cast<WParam>(lParam)), hiWord(static_cast<WParam>(lParam)));
      return 0;
    case WM_INITMENUPOPUP:
      return 0;  // the table has updated the menu
    case WM_HOTKEY:
      // The Back key: the focused edit deletes a character; with nothing to delete it is Cancel.
      if (hiWord(static_cast<WParam>(lParam)) != VK_TBACK) break;
      if (!ui::sendBackToFocusWindow(message, wParam, lParam)) OnCancel();
      return 0;
    case WM_CTLCOLORSTATIC: {
      auto* dc = reinterpret_cast<ui::DeviceContext*>(wParam);
      Colour colour = 0;
      if (!dc || !StaticTextColour(ui::controlId(reinterpret_cast<WindowHandle>(lParam)), colour)) {
        break;
      }
      dc->setTextColour(colour);
      return 0;
    }
    case WM_DESTROY:
      DestroyMenuBar();
      handled = false;
      return 0;
    default:
      break;
  }
  LResult result = 0;
  handled = OnMessage(message, wParam, lParam, result);
  return result;
}

bool DialogBase::InitDialog() {
  const WindowHandle dialog = window();
  InitDialogForDevice(dialog);
  if (setup_.menuBarId != 0) {
    ui::OwnedWindow bar;
    if (FAILED(CreateMenuBar(dialog, setup_.menuBarId, &bar, setup_.overrideBack))) return false;
    menuBar_ = std::move(bar);
  }
  if (setup_.titleString != 0) ui::setText(dialog, res::string(setup_.titleString));
  if (!setup_.titleControls.empty() && SUCCEEDED(CreateBoldFont(&titleFont_))) {
    for (int id : setup_.titleControls) {
      if (WindowHandle control = ui::control(dialog, id)) ui::setFont(control, titleFont_.get());
    }
  }
  if (!OnInit()) return false;
  if (setup_.clearStyleOnPocketPC && IsPocketPC()) ui::setWindowStyle(dialog, 0);
  return true;
}

void DialogBase::DestroyMenuBar() { menuBar_.reset(); }

void DialogBase::OnOk() { End(IDOK); }

void DialogBase::OnCancel() { End(IDCANCEL); }

void DialogBase::OnSize(int, int) {
  const WindowHandle dialog = window();
  for (int id : setup_.titleControls) {
    // StretchAcross takes an initializer_list, which cannot be made from the vector, so each id
    // gets its own call.
    if (ui::control(dialog, id)) StretchAcross(dialog, {id});
  }
}

bool DialogBase::StaticTextColour(int, Colour&) const { return false; }

bool DialogBase::OnMessage(MessageId, WParam, LParam, LResult&) { return false; }

LResult DialogBase::RouteToControls(WindowHandle, MessageId, WParam, LParam, bool& handled) {
  handled = false;
  return 0;
}

void DialogBase::End(std::intptr_t result) {
  const WindowHandle dialog = window();
  // The window is tested first, so a call before the dialog is bound does not use up the flag; the
  // exchange then admits just the first caller, even when two threads race.
  if (!dialog || ended_.exchange(true)) return;
  ui::endDialog(dialog, result);
}

WindowHandle DialogBase::Control(int id) const { return ui::control(window(), id); }

void DialogBase::EnableSoftKey(int command, bool enabled) {
  if (WindowHandle bar = menuBar_.get()) ui::enableSoftKey(bar, command, enabled);
}

std::u16string DialogBase::ControlText(int id, int maxChars) const {
  std::u16string text = ui::text(Control(id));
  if (maxChars > 0 && text.size() > static_cast<std::size_t>(maxChars)) {
    text.resize(static_cast<std::size_t>(maxChars));
  }
  return text;
}
