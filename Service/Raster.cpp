// SPDX-License-Identifier: GPL-3.0-or-later
#include "Service/Raster.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>

namespace quorbit::service {
namespace {

void appendBigEndian(std::string& out, uint32_t value) {
  out += static_cast<char>(value >> 24);
  out += static_cast<char>(value >> 16);
  out += static_cast<char>(value >> 8);
  out += static_cast<char>(value);
}

void appendChunk(std::string& out, const char* type, const std::string& data) {
  appendBigEndian(out, static_cast<uint32_t>(data.size()));
  // The length written above counts the data alone, while the checksum covers the type and the
  // data, so both are joined first. The type must have four characters.
  std::string body = std::string(type, 4) + data;
  out += body;
  uLong crc = crc32(0, reinterpret_cast<const Bytef*>(body.data()), body.size());
  appendBigEndian(out, static_cast<uint32_t>(crc));
}

}  // namespace

Raster::Raster(int width, int height, Rgb fill)
    : width_(std::max(1, width)), height_(std::max(1, height)) {
  // The sides are at least 1 by now, so the buffer is never empty; it must have its size before
  // fillRect writes to it.
  pixels_.resize(static_cast<size_t>(width_) * height_ * 3);
  fillRect(0, 0, width_, height_, fill);
}

void Raster::put(int x, int y, Rgb c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  size_t i = (static_cast<size_t>(y) * width_ + x) * 3;
  pixels_[i] = c.r;
  pixels_[i + 1] = c.g;
  pixels_[i + 2] = c.b;
}

void Raster::fillRect(int x, int y, int w, int h, Rgb colour) {
  for (int yy = std::max(0, y); yy < std::min(height_, y + h); ++yy) {
    for (int xx = std::max(0, x); xx < std::min(width_, x + w); ++xx) put(xx, yy, colour);
  }
}

void Raster::fillCircle(int cx, int cy, int radius, Rgb colour) {
  for (int y = cy - radius; y <= cy + radius; ++y) {
    for (int x = cx - radius; x <= cx + radius; ++x) {
      int dx = x - cx, dy = y - cy;
      // Radius 1 colours five pixels, the centre and its four neighbours; a negative radius
      // colours none.
      if (dx * dx + dy * dy <= radius * radius) put(x, y, colour);
    }
  }
}

void Raster::line(int x0, int y0, int x1, int y1, Rgb colour) {
  int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  for (;;) {
    put(x0, y0, colour);
    if (x0 == x1 && y0 == y1) break;
    // Taken once per step, so both tests judge the same error even after the first has changed
    // err. Both ends are drawn: from 0,0 to 3,1 the pixels are 0,0, 1,0, 2,1 and 3,1.
    int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

void Raster::gradient(Rgb top, Rgb bottom) {
  for (int y = 0; y < height_; ++y) {
    auto mix = [&](uint8_t a, uint8_t b) {
      // The first row gets the top colour and the last row the bottom one. From 200 to 100 over 11
      // rows, row 5 gets 150. The max avoids a division by zero on a canvas one row high.
      return static_cast<uint8_t>(a + (b - a) * y / std::max(1, height_ - 1));
    };
    fillRect(0, y, width_, 1, {mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b)});
  }
}

std::string Raster::png() const {
  std::string raw;
  // Each row has one filter byte before its pixels, so a 2 by 2 canvas gives 14 bytes.
  raw.reserve(pixels_.size() + height_);
  for (int y = 0; y < height_; ++y) {
    raw += '\0';  // no filter
    raw.append(reinterpret_cast<const char*>(&pixels_[static_cast<size_t>(y) * width_ * 3]),
               static_cast<size_t>(width_) * 3);
  }
  uLongf packedSize = compressBound(raw.size());
  std::string packed(packedSize, '\0');
  compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
            reinterpret_cast<const Bytef*>(raw.data()), raw.size(), Z_BEST_SPEED);
  // compress2 has replaced the upper bound in packedSize with the length it used; the rest of the
  // buffer is cut off.
  packed.resize(packedSize);

  std::string header;
  appendBigEndian(header, static_cast<uint32_t>(width_));
  appendBigEndian(header, static_cast<uint32_t>(height_));
  // The length is given because the literal contains zero bytes, which would otherwise end the
  // string early.
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB, no interlace

  std::string out("\x89PNG\r\n\x1a\n", 8);
  appendChunk(out, "IHDR", header);
  appendChunk(out, "IDAT", packed);
  appendChunk(out, "IEND", "");
  return out;
}

// Compares the leading signature and looks no further; type keeps its old value when nothing
// matches.
bool sniffImageType(const std::string& bytes, std::string& type) {
  if (bytes.rfind(std::string("\x89PNG\r\n\x1a\n", 8), 0) == 0) {
    type = "image/png";
  } else if (bytes.rfind("\xFF\xD8\xFF", 0) == 0) {
    type = "image/jpeg";
  } else if (bytes.rfind("GIF87a", 0) == 0 || bytes.rfind("GIF89a", 0) == 0) {
    type = "image/gif";
  } else {
    return false;
  }
  return true;
}

}  // namespace quorbit::service
