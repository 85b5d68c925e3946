// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utils/media/PicturePicker.h"

#include <atomic>

namespace media {

namespace {
std::atomic<PicturePicker> installed{nullptr};
}

void setPicturePicker(PicturePicker picker) { installed.store(picker); }

bool pickPicture(std::u16string& path) {
  path.clear();
  // A single load serves both the null check and the call.
  PicturePicker picker = installed.load();
  return picker && picker(path);
}

}  // namespace media
