// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/views/AvatarPictures.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "Platform/image/SquareDecode.h"

namespace {

// The file decoded straight to side x side; null when it is missing, too large or not a picture.
// A cached file is whatever the image address delivered; a huge one is never decoded.
ui::Bitmap decodeFile(std::u16string_view path, int side) {
  std::error_code error;
  const auto bytes = std::filesystem::file_size(std::filesystem::path(std::u16string(path)), error);
  if (error || bytes == 0 || bytes > static_cast<std::uintmax_t>(image::kMaxFileBytes)) {
    return ui::Bitmap();
  }
  return ui::Bitmap(ui::loadBitmapFile(path, side, side));
}

}  // namespace

AvatarPictures::AvatarPictures(int side, int corner, std::size_t capacity)
    : side_(side), corner_(corner), capacity_(std::max<std::size_t>(capacity, 1)) {}

AvatarPictures::~AvatarPictures() = default;

ui::BitmapHandle AvatarPictures::pictureFor(std::u16string_view path) {
  if (path.empty()) return nullptr;
  auto found = pictures_.find(path);
  if (found == pictures_.end()) {
    if (pictures_.size() >= capacity_) dropOldest();
    Picture picture;
    if (const ui::Bitmap decoded = decodeFile(path, side_)) {
      picture.rounded.reset(ui::roundedCopy(decoded.get(), side_, corner_));
    }
    found = pictures_.emplace(std::u16string(path), std::move(picture)).first;
  }
  found->second.used = ++clock_;
  return found->second.rounded.get();
}

ui::BitmapHandle AvatarPictures::defaultPicture(ui::BitmapHandle picture) {
  if (!picture) return nullptr;
  if (picture != defaultSource_) {
    defaultRounded_.reset();
    defaultSource_ = picture;
    defaultRounded_.reset(ui::roundedCopy(picture, side_, corner_));
  }
  return defaultRounded_.get();
}

void AvatarPictures::forget(std::u16string_view path) {
  auto found = pictures_.find(path);
  if (found == pictures_.end()) return;
  pictures_.erase(found);
}

void AvatarPictures::dropOldest() {
  auto oldest =
      std::min_element(pictures_.begin(), pictures_.end(),
                       [](const auto& a, const auto& b) { return a.second.used < b.second.used; });
  if (oldest == pictures_.end()) return;
  pictures_.erase(oldest);
}
