// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/timeline/RowText.h"

std::u16string RowText(std::u16string_view text) {
  if (text.size() <= kRowTextChars) return std::u16string(text);
  std::size_t end = kRowTextChars;
  // A surrogate pair stays whole or goes whole.
  const char16_t last = text[end - 1];
  if (last >= 0xD800 && last <= 0xDBFF) --end;
  return std::u16string(text.substr(0, end)) + u"\u2026";
}
