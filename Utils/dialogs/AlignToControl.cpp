// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utils/dialogs/AlignToControl.h"

#include "Platform/ui/Window.h"

namespace dialogs {

void AlignToControl(WindowHandle dialog, AlignEdge edge, int referenceId,
                    std::initializer_list<int> controlIds) {
  const WindowHandle reference = ui::control(dialog, referenceId);
  if (!reference) return;
  const Rect anchor = ui::rectInParent(reference);
  for (int id : controlIds) {
    const WindowHandle control = ui::control(dialog, id);
    if (!control) continue;
    Rect place = ui::rectInParent(control);
    const int width = place.width();
    // With anchor.right 200 and a width of 50, Right gives left 150 and right 200.
    place.left = edge == AlignEdge::Left ? anchor.left : anchor.right - width;
    place.right = place.left + width;
    ui::moveWindow(control, place);
  }
}

}  // namespace dialogs
