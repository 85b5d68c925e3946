// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/timeline/ProfileImageSize.h"

#include <atomic>

#include "Platform/base/Text.h"

namespace {
std::atomic<bool> largeImages{false};
std::atomic<bool> highDensity{false};
}  // namespace

void setLargeProfileImages(bool large) { largeImages.store(large, std::memory_order_relaxed); }

bool largeProfileImages() { return largeImages.load(std::memory_order_relaxed); }

void setScreenPixelRatio(double ratio) {
  highDensity.store(ratio >= kHighDensityRatio, std::memory_order_relaxed);
}

void applyProfileImageSize(std::u16string& url, PictureUse use) {
  const bool dense = highDensity.load(std::memory_order_relaxed);
  if (use == PictureUse::Profile && dense) {
    text::replaceAll(url, u"_normal.", u"_original.");
  } else if (dense || largeProfileImages()) {
    text::replaceAll(url, u"_normal.", u"_bigger.");
  }
}
