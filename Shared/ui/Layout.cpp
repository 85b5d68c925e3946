// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shared/ui/Layout.h"

#include <atomic>

#include "Platform/ui/Screen.h"
#include "Platform/ui/Window.h"

namespace {

// 0 until read; the screen's answer (possibly -1) afterwards.
std::atomic<int> cachedDpiX{0};
std::atomic<int> cachedDpiY{0};

int cached(std::atomic<int>& slot, int (*read)()) {
  int dpi = slot.load();
  if (dpi == 0) {
    dpi = read();
    // 0 marks an unread slot, so an answer of 0 is stored as -1; otherwise each call would read
    // the screen again.
    if (dpi == 0) dpi = -1;
    slot.store(dpi);
  }
  return dpi;
}

void place(WindowHandle control, int x, int y, int width, int height) {
  ui::moveWindow(control, Rect{x, y, x + width, y + height});
}

}  // namespace

// Adding 48, half of 96, rounds to the nearest pixel: 7 at 144 dpi is (1008 + 48) / 96 = 11. With
// -1 for no screen, 7 gives 41 / 96 = 0.
int ScaleX(int n) { return (n * cached(cachedDpiX, ui::dpiX) + 48) / 96; }
int ScaleY(int n) { return (n * cached(cachedDpiY, ui::dpiY) + 48) / 96; }

void ResetScaleForTests() {
  cachedDpiX.store(0);
  cachedDpiY.store(0);
}

void FitControl(WindowHandle parent, int id, int mode) {
  WindowHandle control = ui::control(parent, id);
  if (!control) return;
  const Rect client = ui::clientRect(parent);
  const Rect own = ui::rectInParent(control);
  const int W = client.width(), H = client.height(), w = own.width(), h = own.height();
  switch (mode) {
    case 1:
      place(control, 0, 0, w, H);
      break;
    case 2:
      place(control, W - w, 0, w, H);
      break;
    case 3:
      place(control, 0, 0, W, h);
      break;
    case 4:
      place(control, 0, H - h, W, h);
      break;
    default:
      place(control, 0, 0, W, H);
      break;
  }
}

void StretchToBottom(WindowHandle parent, int id) {
  WindowHandle control = ui::control(parent, id);
  if (!control) return;
  const Rect client = ui::clientRect(parent);
  const Rect own = ui::rectInParent(control);
  // Subtracting left as well leaves that much space below: with H 300, top 40 and left 8, the
  // height is 252 and the bottom edge is at 292.
  place(control, own.left, own.top, own.width(), client.height() - own.top - own.left);
}

void StretchAcross(WindowHandle parent, std::initializer_list<int> ids) {
  const int margin = ScaleX(7);
  const Rect client = ui::clientRect(parent);
  for (int id : ids) {
    WindowHandle control = ui::control(parent, id);
    if (!control) continue;
    const Rect own = ui::rectInParent(control);
    place(control, margin, own.top, client.width() - 2 * margin, own.height());
  }
}

void StretchToRightMargin(WindowHandle parent, std::initializer_list<int> ids) {
  const int margin = ScaleX(7);
  const Rect client = ui::clientRect(parent);
  for (int id : ids) {
    WindowHandle control = ui::control(parent, id);
    if (!control) continue;
    const Rect own = ui::rectInParent(control);
    // With W 240, left 50 and margin 7, the width is 183 and the right edge is at 233.
    place(control, own.left, own.top, client.width() - own.left - margin, own.height());
  }
}
