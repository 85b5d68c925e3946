// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Inside the window layer: what the drawing handles point to, and the state of a device context.
#include <QFont>
#include <QImage>
#include <QPainter>
#include <memory>
#include <vector>

#include "Platform/ui/DeviceContext.h"

namespace ui {

struct FontObject {
  QFont font;
  LogicalFont description;
};

struct PenObject {
  int width = 1;
  Colour colour = 0;
};

struct BrushObject {
  QBrush brush;
};

struct BitmapObject {
  QImage image;
};

struct ImageListObject {
  int width = 0;
  int height = 0;
  std::vector<QImage> images;
};

struct DeviceContext::State {
  QPainter* painter = nullptr;
  QFont baseFont;  // used while no font is selected
  Colour text = 0;
  Colour background = 0xFFFFFF;
  FontHandle font = nullptr;
  PenHandle pen = nullptr;
  BrushHandle brush = nullptr;
  QPoint position;
};

namespace detail {
std::unique_ptr<DeviceContext::State> makeState(QPainter* painter, const QFont& baseFont);
}

}  // namespace ui
