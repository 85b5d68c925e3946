// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quorbit::service {

struct Rgb {
  uint8_t r, g, b;
};

// A small RGB canvas for the pictures the service makes up (profile images, demo photos, maps),
// encoded as PNG.
class Raster {
 public:
  Raster(int width, int height, Rgb fill);

  int width() const { return width_; }
  int height() const { return height_; }
  void fillRect(int x, int y, int w, int h, Rgb colour);
  void fillCircle(int cx, int cy, int radius, Rgb colour);
  void line(int x0, int y0, int x1, int y1, Rgb colour);
  // Vertical gradient between two colours over the whole canvas.
  void gradient(Rgb top, Rgb bottom);

  std::string png() const;

 private:
  void put(int x, int y, Rgb colour);

  int width_;
  int height_;
  std::vector<uint8_t> pixels_;
};

// True when the bytes start like a PNG, JPEG or GIF file; `type` receives its MIME type.
bool sniffImageType(const std::string& bytes, std::string& type);

}  // namespace quorbit::service
