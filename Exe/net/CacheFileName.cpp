// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/net/CacheFileName.h"

#include <algorithm>

bool isSafeFileNamePart(std::u16string_view name) {
  if (name.empty() || name.find(u"..") != std::u16string_view::npos) return false;
  return std::none_of(name.begin(), name.end(),
                      [](char16_t c) { return c < 0x20 || c == 0x7F || c == u'/' || c == u'\\'; });
}
