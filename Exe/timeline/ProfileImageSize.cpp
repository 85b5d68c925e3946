// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/timeline/ProfileImageSize.h"

#include <atomic>

#include "Platform/base/Text.h"

namespace {
std::atomic<bool> largeImages{false};
}

void setLargeProfileImages(bool large) { largeImages.store(large, std::memory_order_relaxed); }

bool largeProfileImages() { return largeImages.load(std::memory_order_relaxed); }

void applyProfileImageSize(std::u16string& url) {
  if (largeProfileImages()) text::replaceAll(url, u"_normal.", u"_bigger.");
}
