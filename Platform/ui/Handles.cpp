// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/ui/Handles.h"

#include "Platform/ui/GraphicsObjects.h"

namespace ui {

ScopedSelect::ScopedSelect(DeviceContext& dc, FontHandle font)
    : dc_(dc), kind_(Kind::Font), previous_(dc.selectFont(font)) {}

ScopedSelect::ScopedSelect(DeviceContext& dc, PenHandle pen)
    : dc_(dc), kind_(Kind::Pen), previous_(dc.selectPen(pen)) {}

ScopedSelect::ScopedSelect(DeviceContext& dc, BrushHandle brush)
    : dc_(dc), kind_(Kind::Brush), previous_(dc.selectBrush(brush)) {}

ScopedSelect::~ScopedSelect() {
  switch (kind_) {
    case Kind::Font:
      // selectFont(null) would keep the current font; no font before means the base font again.
      dc_.state().font = previous_;
      break;
    case Kind::Pen:
      dc_.selectPen(static_cast<PenHandle>(previous_));
      break;
    case Kind::Brush:
      dc_.selectBrush(static_cast<BrushHandle>(previous_));
      break;
  }
}

}  // namespace ui
