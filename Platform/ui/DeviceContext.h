// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Drawing: the device context handed to owner-drawn rows and painters, and the objects it draws
// with (fonts, pens, brushes, bitmaps, image lists). Handles are owned by whoever created them and
// freed with the matching delete call, which the owners of Handles.h make for them; a device
// context never owns what is selected into it (ScopedSelect of Handles.h puts back what it
// replaced).
// Drawing objects may be made on any thread; a device context is used by one thread at a time.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "Platform/ui/Geometry.h"

using FontHandle = void*;

namespace ui {

struct PenObject;
struct BrushObject;
struct BitmapObject;
struct ImageListObject;
using PenHandle = PenObject*;
using BrushHandle = BrushObject*;
using BitmapHandle = BitmapObject*;
using ImageListHandle = ImageListObject*;

// drawText flags.
inline constexpr std::uint32_t DT_LEFT = 0x0000;
inline constexpr std::uint32_t DT_TOP = 0x0000;
inline constexpr std::uint32_t DT_CENTER = 0x0001;
inline constexpr std::uint32_t DT_RIGHT = 0x0002;
inline constexpr std::uint32_t DT_VCENTER = 0x0004;  // with DT_SINGLELINE
inline constexpr std::uint32_t DT_BOTTOM = 0x0008;   // with DT_SINGLELINE
inline constexpr std::uint32_t DT_WORDBREAK = 0x0010;
inline constexpr std::uint32_t DT_SINGLELINE = 0x0020;
inline constexpr std::uint32_t DT_NOCLIP = 0x0100;
inline constexpr std::uint32_t DT_CALCRECT = 0x0400;  // measure only: sets rect's right and bottom
inline constexpr std::uint32_t DT_NOPREFIX = 0x0800;  // without it "&x" underlines x
// A single line cut at the right, or wrapped text (DT_WORDBREAK) whose last whole line in the
// rectangle ends the text early: either ends in "…".
inline constexpr std::uint32_t DT_END_ELLIPSIS = 0x8000;

inline constexpr int FW_NORMAL = 400;
inline constexpr int FW_BOLD = 700;

struct TextMetrics {
  int height = 0;  // ascent + descent
  int ascent = 0;
  int descent = 0;
  int externalLeading = 0;  // the gap the font asks for between lines
  int averageCharWidth = 0;
};

// The description of a font: height < 0 is the character height in pixels, height > 0 the cell
// height (ascent + descent), 0 the default size.
struct LogicalFont {
  int height = 0;
  int weight = FW_NORMAL;
  bool italic = false;
  std::u16string face;  // empty: the system's face
};

// The system font, as a description (the stock font dialogs use).
LogicalFont systemFont();
FontHandle createFont(const LogicalFont& font);  // null when it cannot be made
void deleteFont(FontHandle font);
TextMetrics fontMetrics(FontHandle font);
LogicalFont describeFont(FontHandle font);

PenHandle createPen(int width, Colour colour);
void deletePen(PenHandle pen);
BrushHandle createSolidBrush(Colour colour);
BrushHandle createPatternBrush(BitmapHandle pattern);  // tiles the bitmap
void deleteBrush(BrushHandle brush);

BitmapHandle createBitmap(int width, int height, Colour fill);
// Decodes an encoded image (PNG, JPEG, GIF, BMP); with width and height > 0 it is decoded straight
// to that size. Null when it cannot be decoded.
BitmapHandle decodeBitmap(std::string_view bytes, int width = 0, int height = 0);
BitmapHandle loadBitmapFile(std::u16string_view path, int width = 0, int height = 0);
BitmapHandle loadImageResource(int id, int width = 0, int height = 0);  // image id of the bundle
void deleteBitmap(BitmapHandle bitmap);
// A copy of picture scaled to side x side whose corners are rounded off (ellipse of corner pixels)
// and whose outermost ring is cut away, as a rounded rectangle filled with the picture and outlined
// in the background would show; what is cut is transparent, so the copy paints onto any
// background. Null without a picture.
BitmapHandle roundedCopy(BitmapHandle picture, int side, int corner);
Size bitmapSize(BitmapHandle bitmap);
Colour bitmapPixel(BitmapHandle bitmap, int x, int y);
bool saveBitmap(BitmapHandle bitmap, std::u16string_view path);  // PNG

// An image list holds images of one size.
ImageListHandle createImageList(int width, int height);
void destroyImageList(ImageListHandle list);
int imageListAdd(ImageListHandle list, BitmapHandle image);  // the new index or -1; scales
bool imageListReplace(ImageListHandle list, int index, BitmapHandle image);
int imageListCount(ImageListHandle list);
Size imageListImageSize(ImageListHandle list);

class DeviceContext {
 public:
  struct State;
  explicit DeviceContext(std::unique_ptr<State> state);
  ~DeviceContext();
  DeviceContext(const DeviceContext&) = delete;
  DeviceContext& operator=(const DeviceContext&) = delete;

  Colour setTextColour(Colour colour);  // each returns the previous value
  Colour textColour() const;
  Colour setBackgroundColour(Colour colour);
  Colour backgroundColour() const;
  FontHandle selectFont(FontHandle font);  // null keeps the current one
  PenHandle selectPen(PenHandle pen);
  BrushHandle selectBrush(BrushHandle brush);
  TextMetrics textMetrics() const;  // of the selected font
  int dpiY() const;

  bool fillSolid(const Rect& rect, Colour colour);
  // Draws text in rect with the DT_ flags and returns the height of the text drawn. With
  // DT_CALCRECT nothing is drawn and rect's right and bottom become the text's extent.
  int drawText(std::u16string_view text, Rect& rect, std::uint32_t flags);
  Size textExtent(std::u16string_view text) const;
  void moveTo(int x, int y);
  void lineTo(int x, int y);  // with the selected pen, as far as (x, y) exclusive
  // Outlined with the selected pen, filled with the selected brush.
  bool roundRect(const Rect& rect, int ellipseWidth, int ellipseHeight);
  bool drawBitmap(BitmapHandle bitmap, const Rect& destination);  // scaled to destination
  bool drawImage(ImageListHandle list, int index, int x, int y);

  State& state() { return *state_; }

 private:
  std::unique_ptr<State> state_;
};

// A bitmap with a device context over it, for painting off the screen (and for tests).
class ImageSurface {
 public:
  ImageSurface(int width, int height, Colour fill);
  ~ImageSurface();
  ImageSurface(const ImageSurface&) = delete;
  ImageSurface& operator=(const ImageSurface&) = delete;

  DeviceContext& dc();
  // Ends the drawing and returns the pixel; drawing may go on afterwards.
  Colour pixel(int x, int y);
  bool save(std::u16string_view path);
  // A new bitmap of what is drawn so far; the caller deletes it. Null when it cannot be made.
  BitmapHandle bitmap() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// A device context for measuring text against the screen (nothing drawn shows).
std::unique_ptr<DeviceContext> screenContext();

}  // namespace ui
