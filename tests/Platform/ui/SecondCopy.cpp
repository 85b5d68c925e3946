// SPDX-License-Identifier: GPL-3.0-or-later
// A shared library with its own copy of the window layer, built as the utils library is built, so
// that a test can check that both copies work as one layer.
#include <string>

#include "Platform/res/Resources.h"
#include "Platform/ui/Controls.h"
#include "Platform/ui/Window.h"

namespace {

LResult procedure(WindowHandle dialog, MessageId message, WParam wParam, LParam) {
  if (message == WM_INITDIALOG) return 1;
  if (message == WM_COMMAND && (loWord(wParam) == IDOK || loWord(wParam) == IDCANCEL)) {
    ui::endDialog(dialog, loWord(wParam));
    return 1;
  }
  return 0;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int secondCopyDialog(const char* bundle,
                                                                       WindowHandle owner,
                                                                       int* ownerKnown) {
  if (!res::load(bundle)) return -2;
  *ownerKnown = ui::isWindow(owner) ? 1 : 0;
  return static_cast<int>(ui::dialogBox(452, owner, procedure, 0));
}

extern "C" __attribute__((visibility("default"))) unsigned secondCopyMessage() {
  return ui::registerWindowMessage(u"{30FA7F83-FEDB-4558-8351-1D4281618C0B}");
}
