// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The part of a status text that a list row, a screen reader's reading of a row, or a notification
// lays out. A row shows a few lines, yet laying out a text takes time and memory in proportion to
// its whole length: a status of megabytes (servers without a text limit send them) would stall
// every redraw. Longer texts are cut, with an ellipsis; the status view shows the whole text.
#include <cstddef>
#include <string>
#include <string_view>

inline constexpr std::size_t kRowTextChars = 2000;

// text itself up to kRowTextChars characters; otherwise its beginning, never half a character
// pair, followed by "…".
std::u16string RowText(std::u16string_view text);
