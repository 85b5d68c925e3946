// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a file is, for a picture about to be sent somewhere: read from its first bytes, never by
// its name.
#include <cstdint>
#include <string_view>

namespace image {

enum class PictureKind {
  Picture,     // a JPEG, PNG, GIF or BMP picture of at most the size asked
  Missing,     // no such file, or not a plain file
  NotPicture,  // a file none of those readers takes
  TooLarge,    // a picture of more bytes than allowed
};

PictureKind checkPicture(std::u16string_view filePath, std::int64_t maxBytes);

}  // namespace image
