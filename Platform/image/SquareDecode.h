// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Decoding a picture file straight to a square of the size it is drawn at. The reader scales while
// it decodes where the format allows (JPEG does), so a large picture is never held at full size by
// the drawing code. Files and pictures beyond a sane size for a profile picture are refused.
#include <cstdint>
#include <string_view>
#include <vector>

#include "Platform/base/Result.h"

namespace image {

// side × side pixels, each 0xAARRGGBB (alpha not premultiplied), rows from the top.
struct SquarePicture {
  int side = 0;
  std::vector<std::uint32_t> pixels;
};

// The largest side asked for, the largest file read and the largest picture (in pixels) decoded.
inline constexpr int kMaxSide = 1024;
inline constexpr std::int64_t kMaxFileBytes = 8 * 1024 * 1024;
inline constexpr std::int64_t kMaxSourcePixels = 8192LL * 8192LL;

// Decodes filePath, whatever its format, stretched to side × side. E_INVALIDARG for an empty path
// or a side outside 1 to kMaxSide; E_FAIL for a file that is missing, too large or no picture
// that can be decoded. out is empty (side 0, no pixels) after any failure.
HRESULT decodeSquare(std::u16string_view filePath, int side, SquarePicture& out);

}  // namespace image
