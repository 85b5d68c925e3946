// SPDX-License-Identifier: GPL-3.0-or-later
#include "Service/Pictures.h"

#include <cctype>
#include <cmath>

#include "Service/Raster.h"

namespace quorbit::service {
namespace {

uint32_t hashOf(const std::string& text) {
  uint32_t h = 2166136261u;
  for (char c : text) {
    // Case is folded, so two spellings of one name look alike, though avatar caches each spelling
    // separately.
    h ^= static_cast<uint8_t>(std::tolower(static_cast<unsigned char>(c)));
    h *= 16777619u;
  }
  return h;
}

Rgb colourOf(uint32_t seed) {
  // Each channel lands between 60 and 219, which fits a byte; lighter maps that range to 157
  // through 237.
  return {static_cast<uint8_t>(60 + seed % 160), static_cast<uint8_t>(60 + (seed >> 8) % 160),
          static_cast<uint8_t>(60 + (seed >> 16) % 160)};
}

Rgb lighter(Rgb c) {
  return {static_cast<uint8_t>((c.r + 255) / 2), static_cast<uint8_t>((c.g + 255) / 2),
          static_cast<uint8_t>((c.b + 255) / 2)};
}

}  // namespace

std::string Pictures::avatar(const std::string& screenName, int size) {
  // Held while drawing too, so two threads asking for the same avatar don't both make it.
  std::lock_guard<std::mutex> guard(mutex_);
  auto key = std::make_pair(screenName, size);
  auto it = avatars_.find(key);
  if (it != avatars_.end()) return it->second;

  uint32_t seed = hashOf(screenName);
  Rgb base = colourOf(seed);
  Raster r(size, size, lighter(base));
  // A head and shoulders, placed a little differently per name.
  int cx = size / 2 + static_cast<int>(seed % 5) - 2;
  // At size 48 the head has radius 9 around y 19, and the shoulders are a circle of radius 24
  // around y 54, of which the canvas keeps the top.
  r.fillCircle(cx, size * 2 / 5, size / 5, base);
  r.fillCircle(cx, size + size / 8, size / 2, base);
  return avatars_.emplace(key, r.png()).first->second;
}

std::string Pictures::photo(uint32_t seed, int width, int height) {
  Rgb sky = colourOf(seed);
  Raster r(width, height, sky);
  r.gradient(lighter(sky), sky);
  Rgb sun = {250, 220, 90};
  r.fillCircle(width * (2 + static_cast<int>(seed % 6)) / 10, height / 4, height / 8, sun);
  Rgb hills = colourOf(seed * 2654435761u);
  for (int x = 0; x < width; ++x) {
    double phase = (seed % 7) + x * 6.283 / width;
    // The hilltop swings by a tenth of the height around three fifths of it.
    int top = height * 3 / 5 + static_cast<int>(std::sin(phase * 1.5) * height / 10);
    r.fillRect(x, top, 1, height - top, hills);
  }
  return r.png();
}

std::string Pictures::map(double latitude, double longitude, int zoom, int width, int height) {
  Raster r(width, height, {233, 229, 220});
  uint32_t seed = static_cast<uint32_t>(std::fabs(latitude * 1000) + std::fabs(longitude * 1000));
  // Water, a grid of roads and a main road, then the marker in the middle.
  r.fillRect(0, height * 3 / 4, width, height / 4, {170, 200, 230});
  // Zoom 1 gives 64 pixels between roads, 4 gives 16 and 8 gives 8. The inner max covers zoom 12,
  // where the remainder is 0, and negative zooms.
  int spacing = std::max(8, 64 / std::max(1, zoom % 12));
  for (int x = static_cast<int>(seed % spacing); x < width; x += spacing) {
    r.line(x, 0, x, height - 1, {255, 255, 255});
  }
  for (int y = static_cast<int>((seed / 7) % spacing); y < height; y += spacing) {
    r.line(0, y, width - 1, y, {255, 255, 255});
  }
  r.line(0, height / 3, width - 1, height * 2 / 3, {250, 200, 80});
  int cx = width / 2, cy = height / 2;
  r.fillCircle(cx, cy - 10, 7, {220, 60, 50});
  // The pin's stem ends on the exact centre, the point the map stands for.
  r.line(cx, cy - 4, cx, cy, {150, 30, 20});
  r.fillCircle(cx, cy - 10, 2, {255, 255, 255});
  return r.png();
}

std::string Pictures::background() {
  Raster r(64, 64, {154, 228, 232});
  for (int i = 0; i < 64; i += 8) r.line(i, 0, 0, i, {140, 214, 218});
  return r.png();
}

}  // namespace quorbit::service
