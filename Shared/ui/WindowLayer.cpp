// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shared/ui/WindowLayer.h"

#include "Platform/ui/DeviceContext.h"
#include "Platform/ui/Handles.h"
#include "Platform/ui/Screen.h"
#include "Platform/ui/Window.h"
#include "Shared/settings/WindowSeams.h"
#include "Shared/ui/DoneNote.h"
#include "Shared/ui/Layout.h"
#include "Shared/ui/WaitCursor.h"

namespace {

HRESULT makeFont(const FontRequest& request, FontHandle& font) {
  const int dpi = ui::dpiY();
  if (dpi <= 0) return E_FAIL;
  ui::LogicalFont description;
  // Weight and height are overwritten below in either case; the system font contributes just its
  // other properties.
  if (request.systemFace) description = ui::systemFont();
  description.weight = request.weight;
  // For example, 9 points at 96 dpi is 864 / 72 = 12, stored as -12.
  description.height = -(dpi * request.pointSize / 72);
  font = ui::createFont(description);
  return font ? S_OK : E_FAIL;
}

}  // namespace

bool InstallWindowLayer() {
  if (!ui::initialize()) return false;
  // A font the settings are done with is taken over by an owner, which frees it at once.
  seams::setFontHooks(makeFont, [](FontHandle font) { ui::Font(font).reset(); });
  // The settings' boxes are the one-time hints, told in passing on a desktop.
  seams::setMessageBoxHook(
      [](WindowHandle owner, std::u16string_view text, std::u16string_view caption,
         std::uint32_t) { return TellDone(owner, text, caption); });
  // The small icon is 16 pixels at 96 dpi and grows with the screen.
  seams::setSmallIconWidthHook([] { return ScaleX(16); });
  setWaitCursorHooks(ui::showWaitCursor, ui::restoreCursor);
  return true;
}
