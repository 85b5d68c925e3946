// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Parts of file names made from outside text (a screen name, a reply's id): the text's UTF-8 bytes
// as lower-case hex, so that no character of it can name a folder or another file; a part longer
// than maxHex hex digits goes by its FNV-1a hash ("h" and 16 digits), so that no name outgrows
// what the file system takes. The file itself keeps the whole text.
#include <cstddef>
#include <string>
#include <string_view>

namespace files {

std::string hexOf(std::string_view bytes);
std::string hexName(std::u16string_view text, std::size_t maxHex);

}  // namespace files
