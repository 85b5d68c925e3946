#include "Exe/views/AvatarPictures.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "Platform/image/SquareDecode.h"

namespace {

// The file decoded straight to side x side; null when it is missing, too large or not a picture.
// A cached file is whatever the image address delivered; a huge one is never decoded.
ui::BitmapHandle decodeFile(std::u16string_view path, int side) {
  std::error_code error;
  const auto bytes = std::filesystem::file_size(std::filesystem::path(std::u16string(path)), error);
  if (error || bytes == 0 || bytes > static_cast<std::uintmax_t>(image::kMaxFileBytes)) {
    return nullptr;
  }
  return ui::loadBitmapFile(path, side, side);
}

}  // namespace

AvatarPictures::AvatarPictures(int side, std::size_t capacity)
    : side_(side), capacity_(std::max<std::size_t>(capacity, 1)) {}

AvatarPictures::~AvatarPictures() {
  for (auto& [path, picture] : pictures_) release(picture);
  if (defaultBrush_) ui::deleteBrush(defaultBrush_);
  for (auto& [colour, pen] : pens_) ui::deletePen(pen);
}

void AvatarPictures::release(Picture& picture) {
  if (picture.brush) ui::deleteBrush(picture.brush);
  if (picture.bitmap) ui::deleteBitmap(picture.bitmap);
  picture = Picture{};
}

ui::BrushHandle AvatarPictures::brushFor(std::u16string_view path) {
  if (path.empty()) return nullptr;
  auto found = pictures_.find(path);
  if (found == pictures_.end()) {
    if (pictures_.size() >= capacity_) dropOldest();
    Picture picture;
    picture.bitmap = decodeFile(path, side_);
    if (picture.bitmap) picture.brush = ui::createPatternBrush(picture.bitmap);
    found = pictures_.emplace(std::u16string(path), picture).first;
  }
  found->second.used = ++clock_;
  return found->second.brush;
}

ui::BrushHandle AvatarPictures::brushForDefault(ui::BitmapHandle picture) {
  if (!picture) return nullptr;
  if (picture != defaultPicture_) {
    if (defaultBrush_) ui::deleteBrush(defaultBrush_);
    defaultPicture_ = picture;
    defaultBrush_ = ui::createPatternBrush(picture);
  }
  return defaultBrush_;
}

ui::PenHandle AvatarPictures::borderPen(Colour colour) {
  for (const auto& [known, pen] : pens_) {
    if (known == colour) return pen;
  }
  ui::PenHandle pen = ui::createPen(1, colour);
  // A theme has a handful of backgrounds; a list that cycles through more starts over.
  if (pen && pens_.size() >= 16) {
    for (auto& [known, old] : pens_) ui::deletePen(old);
    pens_.clear();
  }
  if (pen) pens_.emplace_back(colour, pen);
  return pen;
}

void AvatarPictures::forget(std::u16string_view path) {
  auto found = pictures_.find(path);
  if (found == pictures_.end()) return;
  release(found->second);
  pictures_.erase(found);
}

void AvatarPictures::dropOldest() {
  auto oldest =
      std::min_element(pictures_.begin(), pictures_.end(),
                       [](const auto& a, const auto& b) { return a.second.used < b.second.used; });
  if (oldest == pictures_.end()) return;
  release(oldest->second);
  pictures_.erase(oldest);
}
