#pragma once
// The profile pictures as the rows paint them: each picture file decoded once to A x A and kept as
// the pattern brush that paints it, with one border pen per background colour, so that drawing a
// row reads no file, decodes nothing and makes no brush or pen. A picture is read again after
// forget(), which the avatar worker's redraw of a row calls when it has fetched the row's picture.
//
// User-interface thread only.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/ui/DeviceContext.h"

class AvatarPictures {
 public:
  // side: A in pixels; at most capacity pictures are kept (beyond that the oldest are dropped).
  explicit AvatarPictures(int side, std::size_t capacity = 512);
  ~AvatarPictures();
  AvatarPictures(const AvatarPictures&) = delete;
  AvatarPictures& operator=(const AvatarPictures&) = delete;

  // The brush of the picture in the file at path; null when the file is missing, too large or not
  // a picture (remembered too, so a broken file is not read on every paint).
  ui::BrushHandle brushFor(std::u16string_view path);
  // The brush of picture, which stays the caller's; made once.
  ui::BrushHandle brushForDefault(ui::BitmapHandle picture);
  // A one-pixel pen of colour, made once.
  ui::PenHandle borderPen(Colour colour);
  void forget(std::u16string_view path);
  std::size_t size() const { return pictures_.size(); }

 private:
  struct Picture {
    ui::BitmapHandle bitmap = nullptr;
    ui::BrushHandle brush = nullptr;
    std::uint64_t used = 0;
  };
  void release(Picture& picture);
  void dropOldest();

  int side_;
  std::size_t capacity_;
  std::uint64_t clock_ = 0;
  std::map<std::u16string, Picture, std::less<>> pictures_;
  ui::BitmapHandle defaultPicture_ = nullptr;
  ui::BrushHandle defaultBrush_ = nullptr;
  std::vector<std::pair<Colour, ui::PenHandle>> pens_;
};
