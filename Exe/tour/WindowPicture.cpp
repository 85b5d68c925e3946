// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/tour/WindowPicture.h"

#include <string>

#include "Exe/shell/MainWindow.h"
#include "Platform/res/Resources.h"
#include "Platform/ui/Controls.h"
#include "Platform/ui/DeviceContext.h"
#include "Platform/ui/Handles.h"
#include "Platform/ui/Menu.h"
#include "Platform/ui/Screen.h"
#include "Platform/ui/Window.h"

namespace {

constexpr int kMenuKey = 599;  // the right soft key, which opens the menu

void drawRows(TimelineList& list, ui::DeviceContext& dc, const Rect& area) {
  WindowHandle control = list.window();
  dc.fillSolid(area, ui::listview::backgroundColour(control));
  const int rows = ui::listview::itemCount(control);
  if (rows == 0) {
    Rect text = area;
    text.top += 8;
    dc.setTextColour(ui::systemColour(ui::COLOR_GRAYTEXT));
    dc.drawText(res::string(TimelineList::kEmptyText), text, ui::DT_CENTER | ui::DT_NOPREFIX);
    return;
  }
  for (int row = ui::listview::topIndex(control); row < rows; ++row) {
    Rect bounds;
    if (!ui::listview::itemRect(control, row, ui::listview::LVIR_BOUNDS, bounds)) break;
    if (bounds.top >= area.bottom) break;
    DrawItemRecord record;
    record.controlId = kListControlId;
    record.itemId = row;
    record.item = control;
    record.dc = &dc;
    record.rect = bounds;
    record.itemData = ui::listview::itemData(control, row);
    if (ui::listview::itemState(control, row, ui::listview::LVIS_SELECTED) != 0) {
      record.itemState = ODS_SELECTED;
    }
    list.DrawItem(record);
  }
}

void drawKey(ui::DeviceContext& dc, WindowHandle bar, int command, Rect rect) {
  dc.setTextColour(ui::isSoftKeyEnabled(bar, command) ? ui::systemColour(ui::COLOR_WINDOWTEXT)
                                                      : ui::systemColour(ui::COLOR_GRAYTEXT));
  dc.drawText(ui::softKeyText(bar, command), rect,
              ui::DT_CENTER | ui::DT_VCENTER | ui::DT_SINGLELINE | ui::DT_NOPREFIX);
}

// The outbox line, when the window shows it, below the list as the window lays it out.
void drawOutboxLine(MainWindow& window, ui::DeviceContext& dc) {
  const WindowHandle line = ui::control(window.window(), MainWindow::kOutboxLine);
  if (!line || !ui::isVisible(line)) return;
  Rect own = ui::rectInParent(line);
  const Rect strip{0, ui::rectInParent(window.list().window()).bottom,
                   ui::clientRect(window.window()).right, own.bottom};
  dc.fillSolid(strip, ui::systemColour(ui::COLOR_BTNFACE));
  dc.setTextColour(ui::systemColour(ui::COLOR_WINDOWTEXT));
  dc.drawText(ui::text(line), own, ui::DT_LEFT | ui::DT_END_ELLIPSIS | ui::DT_NOPREFIX);
}

}  // namespace

HRESULT SaveWindowPicture(MainWindow& window, std::u16string_view path) {
  TimelineList& list = window.list();
  if (!list.window()) return E_FAIL;
  const Rect client = ui::clientRect(window.window());
  const Rect barRect = window.menuBar() ? ui::clientRect(window.menuBar()) : Rect{};
  const int width = client.width();
  const int height = client.height() + barRect.height();
  ui::ImageSurface surface(width, height, ui::systemColour(ui::COLOR_WINDOW));
  ui::DeviceContext& dc = surface.dc();
  // The rows take the list's own height, which leaves room for the lines the window shows below it.
  drawRows(list, dc, Rect{0, 0, width, ui::rectInParent(list.window()).bottom});
  drawOutboxLine(window, dc);
  if (WindowHandle bar = window.menuBar()) {
    const Rect strip{0, client.height(), width, height};
    dc.fillSolid(strip, ui::systemColour(ui::COLOR_BTNFACE));
    const ui::ScopedSelect font(dc, list.headerFont());
    drawKey(dc, bar, MainWindow::kLeftSoftKey, Rect{0, strip.top, width / 2, strip.bottom});
    drawKey(dc, bar, kMenuKey, Rect{width / 2, strip.top, width, strip.bottom});
  }
  return surface.save(path) ? S_OK : E_FAIL;
}
