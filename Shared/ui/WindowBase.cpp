// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shared/ui/WindowBase.h"

#include "Platform/ui/Menu.h"
#include "Platform/ui/Window.h"

LResult WindowBase::HandleMessage(WindowHandle, MessageId, WParam, LParam, bool& handled) {
  handled = false;
  return 0;
}

bool WindowBase::AnswerFromCommands(MessageId message, WParam wParam) {
  if (message == WM_INITMENUPOPUP) {
    commands_.UpdateMenu(reinterpret_cast<ui::MenuHandle>(wParam));
    return false;
  }
  return message == WM_COMMAND && commands_.Run(loWord(wParam), hiWord(wParam));
}

namespace {

// After WM_DESTROY the window is gone: the object no longer names it.
void unbindAfterDestroy(WindowHandle window, MessageId message, std::atomic<WindowHandle>& slot) {
  if (message != WM_DESTROY) return;
  ui::setUserData(window, nullptr);
  slot.store(nullptr);
}

}  // namespace

LResult WindowBase::WindowProcedure(WindowHandle window, MessageId message, WParam wParam,
                                    LParam lParam) {
  WindowBase* object = nullptr;
  if (message == WM_CREATE) {
    const auto* record = reinterpret_cast<const CreateRecord*>(lParam);
    object = record ? static_cast<WindowBase*>(record->createParam) : nullptr;
    ui::setUserData(window, object);
    if (object) object->window_ = window;
  } else {
    object = static_cast<WindowBase*>(ui::userData(window));
  }
  if (!object) return 1;
  if (object->AnswerFromCommands(message, wParam)) return 0;
  bool handled = false;
  const LResult result = object->HandleMessage(window, message, wParam, lParam, handled);
  const LResult answer = handled ? result : ui::defaultWindowProc(window, message, wParam, lParam);
  unbindAfterDestroy(window, message, object->window_);
  return answer;
}

LResult WindowBase::DialogProcedure(WindowHandle window, MessageId message, WParam wParam,
                                    LParam lParam) {
  WindowBase* object = nullptr;
  if (message == WM_INITDIALOG) {
    object = reinterpret_cast<WindowBase*>(lParam);
    ui::setUserData(window, object);
    if (object) object->window_ = window;
  } else {
    object = static_cast<WindowBase*>(ui::userData(window));
  }
  if (!object) return 0;
  if (object->AnswerFromCommands(message, wParam)) return 1;
  bool handled = false;
  object->HandleMessage(window, message, wParam, lParam, handled);
  unbindAfterDestroy(window, message, object->window_);
  return handled ? 1 : 0;
}

std::intptr_t WindowBase::RunDialog(int templateId, WindowHandle owner) {
  // Here this is a WindowBase pointer, the same type DialogProcedure casts lParam back to.
  return ui::dialogBox(templateId, owner, DialogProcedure, reinterpret_cast<LParam>(this));
}

WindowHandle WindowBase::CreateTopLevel(std::u16string_view title) {
  return ui::createWindow(title, WindowProcedure, this);
}
