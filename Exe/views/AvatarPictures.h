// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The profile pictures as the rows paint them: each picture file decoded once to A x A and kept
// with its corners already rounded off (transparent), so that drawing a row reads no file, decodes
// nothing and makes no brush or pen: it fills the background and paints the kept picture. A
// picture is read again after forget(), which the avatar worker's redraw of a row calls when it
// has fetched the row's picture.
//
// User-interface thread only.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "Platform/ui/DeviceContext.h"
#include "Platform/ui/Handles.h"

class AvatarPictures {
 public:
  // side: A in pixels, corner: R; at most capacity pictures are kept (beyond that the least
  // recently painted are dropped).
  AvatarPictures(int side, int corner, std::size_t capacity = 512);
  ~AvatarPictures();
  AvatarPictures(const AvatarPictures&) = delete;
  AvatarPictures& operator=(const AvatarPictures&) = delete;

  // The rounded picture of the file at path; null when the file is missing, too large or not a
  // picture (remembered too, so a broken file is not read on every paint).
  ui::BitmapHandle pictureFor(std::u16string_view path);
  // The rounded copy of picture, which stays the caller's; made once.
  ui::BitmapHandle defaultPicture(ui::BitmapHandle picture);
  void forget(std::u16string_view path);
  std::size_t size() const { return pictures_.size(); }

 private:
  struct Picture {
    ui::Bitmap rounded;
    std::uint64_t used = 0;
  };
  void dropOldest();

  int side_;
  int corner_;
  std::size_t capacity_;
  std::uint64_t clock_ = 0;
  std::map<std::u16string, Picture, std::less<>> pictures_;
  ui::BitmapHandle defaultSource_ = nullptr;  // compared only; the caller's
  ui::Bitmap defaultRounded_;
};
