// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing over QPainter: the device context, fonts, pens, brushes, bitmaps and image lists.
#include "Platform/ui/DeviceContext.h"

#include <QApplication>
#include <QBuffer>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHash>
#include <QImageReader>
#include <QTextLayout>
#include <climits>
#include <cmath>

#include "Platform/res/Resources.h"
#include "Platform/ui/GraphicsObjects.h"
#include "Platform/ui/Screen.h"
#include "Platform/ui/WindowRecord.h"

namespace ui {
namespace {

QColor toColor(Colour colour) { return QColor(redOf(colour), greenOf(colour), blueOf(colour)); }

// Alpha is dropped here, so a half-transparent pixel and an opaque one with the same red, green
// and blue give the same Colour.
Colour fromColor(QColor color) { return rgb(color.red(), color.green(), color.blue()); }

// An empty face means the application's own font. Weights are clamped, so 0 becomes 100 and 1000
// becomes 900. The sign of the height picks one of three sizing rules below.
QFont fontFor(const LogicalFont& description) {
  QFont font =
      description.face.empty() ? QApplication::font() : QFont(detail::toQt(description.face));
  font.setWeight(static_cast<QFont::Weight>(std::clamp(description.weight, 100, 900)));
  font.setItalic(description.italic);
  font.setStyleStrategy(QFont::PreferAntialias);
  // A negative height is the font's pixel size itself: -13 gives a 13 pixel font, whose line is
  // usually taller than 13.
  if (description.height < 0) {
    font.setPixelSize(-description.height);
  } else if (description.height > 0) {
    // A positive height names the cell (ascent + descent): take the largest size that fits.
    int size = description.height;
    font.setPixelSize(size);
    // QFontMetrics::height() is ascent + descent, so the loop measures the cell. For a height of
    // 16 it starts at size 16 and steps down while the cell is taller than 16. It stops at 1 even
    // if that does not fit, as Qt accepts no pixel size below 1.
    while (size > 1 && QFontMetrics(font).height() > description.height) {
      font.setPixelSize(--size);
    }
  } else {
    font.setPixelSize(std::max(detail::scaleY(12), 1));
  }
  return font;
}

// Screen pixels per layout pixel (2 on a screen scaled to 200 %). A picture asked for at a size is
// decoded with that many pixels per layout pixel, so that it stays sharp where the screen is
// scaled; it still measures and draws at the size asked for.
qreal pictureRatio() {
  // qGuiApp is read only after initialize() has succeeded, since without an application there is
  // nothing to ask. In that case, and for any ratio below 1, the answer is 1.
  return detail::onUi([]() -> qreal {
    if (!initialize()) return 1.0;
    return std::max<qreal>(qGuiApp->devicePixelRatio(), 1.0);
  });
}

// Rounds up so that a fractional scale never leaves the picture a pixel short: 15 layout pixels at
// a ratio of 1.5 are 22.5, which becomes 23.
QSize screenPixels(int width, int height, qreal ratio) {
  return QSize(static_cast<int>(std::ceil(width * ratio)),
               static_cast<int>(std::ceil(height * ratio)));
}

// The picture at width x height layout pixels in screen pixels; a copy only where needed.
QImage atScreenSize(const QImage& image, int width, int height, qreal ratio) {
  // The proportions are not kept: a 100 x 50 picture asked for at 32 x 32 is squeezed to a square.
  const QSize pixels = screenPixels(width, height, ratio);
  QImage out = image.size() == pixels
                   ? image
                   : image.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  // QImage shares its pixels until one side is changed, so setting the ratio on out leaves the
  // caller's image as it was.
  out.setDevicePixelRatio(ratio);
  return out;
}

// Scales only when both width and height are positive; otherwise the picture keeps its own pixel
// size with a ratio of 1. At a ratio of 2, a request for 24 x 24 yields 48 x 48 pixels that still
// measure 24 x 24. A picture that cannot be read comes back null, which the callers turn into a
// null handle.
QImage decode(QImageReader& reader, int width, int height) {
  const bool sized = width > 0 && height > 0;
  const qreal ratio = sized ? pictureRatio() : 1.0;
  // Must come before read(), because the reader applies the size while it decodes.
  if (sized) reader.setScaledSize(screenPixels(width, height, ratio));
  QImage image = reader.read();
  if (image.isNull()) return image;
  image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  image.setDevicePixelRatio(ratio);
  return image;
}

// The height leaves out the leading, which is reported separately and never as a negative number,
// so line spacing is height + externalLeading.
TextMetrics metricsOf(const QFont& font) {
  const QFontMetrics metrics(font);
  TextMetrics result;
  result.ascent = metrics.ascent();
  result.descent = metrics.descent();
  result.height = metrics.ascent() + metrics.descent();
  result.externalLeading = std::max(metrics.leading(), 0);
  result.averageCharWidth = metrics.averageCharWidth();
  return result;
}

}  // namespace

namespace detail {

// The painter is only borrowed and must outlive the context. It may be null: such a context can
// measure text but draws nothing. baseFont serves until a font is selected.
std::unique_ptr<DeviceContext::State> makeState(QPainter* painter, const QFont& baseFont) {
  auto state = std::make_unique<DeviceContext::State>();
  state->painter = painter;
  state->baseFont = baseFont;
  state->text = systemColour(COLOR_WINDOWTEXT);
  state->background = systemColour(COLOR_WINDOW);
  return state;
}

}  // namespace detail

LogicalFont systemFont() {
  LogicalFont font;
  // Negative, so that fontFor takes it as the pixel size and not as the height of the cell.
  font.height = -std::max(detail::scaleY(13), 1);
  font.weight = FW_NORMAL;
  // If initialize() fails the face stays empty, which fontFor reads as the application's font.
  detail::onUi([&] {
    if (initialize()) font.face = detail::fromQt(QApplication::font().family());
  });
  return font;
}

// The description is kept next to the QFont so that describeFont returns exactly what was asked
// for, not what the font system matched to it. The caller owns the handle and releases it with
// deleteFont.
FontHandle createFont(const LogicalFont& description) {
  return detail::onUi([&]() -> FontHandle {
    if (!initialize()) return nullptr;
    auto* font = new FontObject;
    font->font = fontFor(description);
    font->description = description;
    return font;
  });
}

// A context keeps only the pointer given to selectFont, so a font must not be deleted while a
// context that has it selected is still measuring or drawing text.
void deleteFont(FontHandle font) { delete static_cast<FontObject*>(font); }

TextMetrics fontMetrics(FontHandle font) {
  if (!font) return {};
  return detail::onUi([&] { return metricsOf(static_cast<FontObject*>(font)->font); });
}

LogicalFont describeFont(FontHandle font) {
  return font ? static_cast<FontObject*>(font)->description : LogicalFont{};
}

// A width of 0 or less becomes 1; Qt would take 0 as a special pen that is one pixel wide at every
// scale.
PenHandle createPen(int width, Colour colour) { return new PenObject{std::max(width, 1), colour}; }
void deletePen(PenHandle pen) { delete pen; }

BrushHandle createSolidBrush(Colour colour) { return new BrushObject{QBrush(toColor(colour))}; }

// The brush holds its own reference to the pixels, so the pattern's handle may be deleted while
// the brush is still in use.
BrushHandle createPatternBrush(BitmapHandle pattern) {
  if (!pattern || pattern->image.isNull()) return nullptr;
  return new BrushObject{QBrush(pattern->image)};
}

void deleteBrush(BrushHandle brush) { delete brush; }

// The bitmap has a ratio of 1, so width and height are its real pixel counts on a scaled screen
// too.
BitmapHandle createBitmap(int width, int height, Colour fill) {
  if (width <= 0 || height <= 0) return nullptr;
  auto* bitmap = new BitmapObject;
  bitmap->image = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
  bitmap->image.fill(toColor(fill));
  return bitmap;
}

BitmapHandle decodeBitmap(std::string_view bytes, int width, int height) {
  // fromRawData does not copy: the bytes have to stay valid until this function returns. Decoding
  // makes pixels of its own, so the bitmap does not depend on them afterwards.
  QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  if (!buffer.open(QIODevice::ReadOnly)) return nullptr;
  QImageReader reader(&buffer);
  QImage image = decode(reader, width, height);
  return image.isNull() ? nullptr : new BitmapObject{std::move(image)};
}

BitmapHandle loadBitmapFile(std::u16string_view path, int width, int height) {
  QImageReader reader(detail::toQt(path));
  QImage image = decode(reader, width, height);
  return image.isNull() ? nullptr : new BitmapObject{std::move(image)};
}

BitmapHandle loadImageResource(int id, int width, int height) {
  return decodeBitmap(res::image(id), width, height);
}

void deleteBitmap(BitmapHandle bitmap) { delete bitmap; }

// Paints the picture as the fill of a rounded square, then erases a one-pixel line along its edge.
// The source is stretched to side x side and left unchanged. corner is the diameter of the
// rounding, so 8 gives a radius of 4.
BitmapHandle roundedCopy(BitmapHandle picture, int side, int corner) {
  if (!picture || picture->image.isNull() || side <= 0) return nullptr;
  const qreal ratio = pictureRatio();
  QImage out(screenPixels(side, side, ratio), QImage::Format_ARGB32_Premultiplied);
  // Set before the painter is opened, so that all drawing below is in layout pixels. The
  // transparent fill is needed because a new QImage holds undefined pixels, and the corners are
  // never painted.
  out.setDevicePixelRatio(ratio);
  out.fill(Qt::transparent);
  QPainter painter(&out);
  painter.setRenderHint(QPainter::Antialiasing, true);
  // The half-pixel inset puts the centre of a one-pixel pen in the middle of the outermost pixels:
  // for a side of 40 the box runs from 0.5 to 39.5 and the pen covers 0 to 1 and 39 to 40.
  const QRectF box(0.5, 0.5, side - 1.0, side - 1.0);
  // The brush paints the picture's screen pixels one to one into the layout's coordinates.
  QImage scaled = atScreenSize(picture->image, side, side, ratio);
  // The ratio is taken off the image so that the brush transform alone accounts for it: at a ratio
  // of 2 and a side of 40, an 80 pixel image is scaled by 0.5.
  scaled.setDevicePixelRatio(1.0);
  QBrush brush(scaled);
  brush.setTransform(QTransform::fromScale(1.0 / ratio, 1.0 / ratio));
  painter.setPen(Qt::NoPen);
  painter.setBrush(brush);
  painter.drawRoundedRect(box, corner / 2.0, corner / 2.0);
  // The one-pixel outline in the background's colour becomes a transparent ring.
  painter.setCompositionMode(QPainter::CompositionMode_Clear);
  painter.setBrush(Qt::NoBrush);
  // Clear mode erases whatever the pen touches, so its colour does not matter; only its width and
  // shape do.
  painter.setPen(QPen(Qt::black, 1));
  painter.drawRoundedRect(box, corner / 2.0, corner / 2.0);
  // The painter has to let go of the image before the image is moved into the bitmap.
  painter.end();
  return new BitmapObject{std::move(out)};
}

Size bitmapSize(BitmapHandle bitmap) {
  if (!bitmap) return {};
  const QSizeF size = bitmap->image.deviceIndependentSize();
  return Size{static_cast<int>(std::lround(size.width())),
              static_cast<int>(std::lround(size.height()))};
}

// x and y are layout pixels. At a ratio of 2, x = 3 reads screen pixel 6, the first of the two it
// covers. A result of 0 may mean no bitmap, a point outside it, or a pixel whose colour is 0.
Colour bitmapPixel(BitmapHandle bitmap, int x, int y) {
  if (!bitmap) return 0;
  const qreal ratio = bitmap->image.devicePixelRatio();
  const int px = static_cast<int>(x * ratio);
  const int py = static_cast<int>(y * ratio);
  if (!bitmap->image.valid(px, py)) return 0;
  return fromColor(bitmap->image.pixelColor(px, py));
}

// Writes PNG whatever the path's suffix, with all screen pixels: a 24 x 24 picture at a ratio of 2
// is saved as 48 x 48.
bool saveBitmap(BitmapHandle bitmap, std::u16string_view path) {
  return bitmap && bitmap->image.save(detail::toQt(path), "PNG");
}

ImageListHandle createImageList(int width, int height) {
  if (width <= 0 || height <= 0) return nullptr;
  return new ImageListObject{width, height, {}};
}

void destroyImageList(ImageListHandle list) { delete list; }

// The list keeps an image of its own, fitted to the list's size, so the bitmap may be deleted
// afterwards. The result is the index to pass to drawImage, starting at 0, or -1 when nothing was
// added.
int imageListAdd(ImageListHandle list, BitmapHandle image) {
  if (!list || !image || image->image.isNull()) return -1;
  list->images.push_back(atScreenSize(image->image, list->width, list->height, pictureRatio()));
  return static_cast<int>(list->images.size()) - 1;
}

bool imageListReplace(ImageListHandle list, int index, BitmapHandle image) {
  if (!list || !image || index < 0 || index >= static_cast<int>(list->images.size())) return false;
  list->images[index] = atScreenSize(image->image, list->width, list->height, pictureRatio());
  return true;
}

int imageListCount(ImageListHandle list) {
  return list ? static_cast<int>(list->images.size()) : 0;
}

Size imageListImageSize(ImageListHandle list) {
  return list ? Size{list->width, list->height} : Size{};
}

// The device context ------------------------------------------------------------------------

DeviceContext::DeviceContext(std::unique_ptr<State> state) : state_(std::move(state)) {}
DeviceContext::~DeviceContext() = default;

// The setters hand back the previous value, so a caller can put it back when it has finished
// drawing.
Colour DeviceContext::setTextColour(Colour colour) { return std::exchange(state_->text, colour); }
Colour DeviceContext::textColour() const { return state_->text; }
Colour DeviceContext::setBackgroundColour(Colour colour) {
  return std::exchange(state_->background, colour);
}
Colour DeviceContext::backgroundColour() const { return state_->background; }

// A null font changes nothing and just reports the current one. selectPen and selectBrush do store
// null, which brings back the defaults used by lineTo and roundRect.
FontHandle DeviceContext::selectFont(FontHandle font) {
  FontHandle previous = state_->font;
  if (font) state_->font = font;
  return previous;
}

PenHandle DeviceContext::selectPen(PenHandle pen) { return std::exchange(state_->pen, pen); }
BrushHandle DeviceContext::selectBrush(BrushHandle brush) {
  return std::exchange(state_->brush, brush);
}

// The reference points into the selected font object or into the state, so it must not be kept
// past either of them.
static const QFont& currentFont(const DeviceContext::State& state) {
  return state.font ? static_cast<FontObject*>(state.font)->font : state.baseFont;
}

TextMetrics DeviceContext::textMetrics() const { return metricsOf(currentFont(*state_)); }

// The ui:: prefix is required: without it the name would find this method again and recurse
// without end.
int DeviceContext::dpiY() const { return ui::dpiY(); }

// The QRect is built from a position and a size because its right() and bottom() lie inside the
// rectangle, while Rect's right and bottom lie just past it.
bool DeviceContext::fillSolid(const Rect& rect, Colour colour) {
  if (!state_->painter || rect.width() <= 0 || rect.height() <= 0) return false;
  state_->painter->fillRect(QRect(rect.left, rect.top, rect.width(), rect.height()),
                            toColor(colour));
  return true;
}

namespace {

// A wrapped text that runs past the bottom of box keeps the lines that fit whole, the last of them
// ending in an ellipsis. The text is laid out once, and the lines are drawn from that layout: a
// row's text is often drawn only once (a long timeline scrolled through), so a second layout to
// draw what the first one measured would double the cost of every new row. Returns the height
// drawn; cut is what a plain drawing of the box needs to show the same (the text itself when it
// fits).
int drawWrappedWithEllipsis(QPainter& painter, const QString& text, const QFont& font,
                            const QFontMetrics& metrics, const QRect& box, int alignment,
                            QString& cut) {
  // Line breaks in the text end lines; a carriage return is a space, as for a drawn text.
  QString value = text;
  for (QChar& c : value) {
    if (c == QLatin1Char('\r'))
      c = QLatin1Char(' ');
    else if (c == QLatin1Char('\n'))
      c = QChar::LineSeparator;
  }
  QTextLayout layout(value, font, painter.device());
  QTextOption option(Qt::Alignment(alignment) & Qt::AlignHorizontal_Mask);
  option.setWrapMode(QTextOption::WordWrap);
  layout.setTextOption(option);
  const int leading = metrics.leading();
  layout.beginLayout();
  qreal bottom = 0;
  int kept = 0;
  bool overflows = false;
  for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
    line.setLineWidth(box.width());
    const qreal top = bottom + (kept > 0 ? leading : 0);
    if (top + line.height() > box.height() + 0.5) {
      overflows = kept > 0;
      break;
    }
    line.setPosition(QPointF(0, top));
    bottom = top + line.height();
    ++kept;
  }
  layout.endLayout();
  cut = text;
  if (kept == 0) {
    // Not even one line fits: the first line is drawn, cut by the box as a drawn text would be.
    painter.drawText(box, alignment | Qt::TextWordWrap, text);
    return box.height();
  }
  const QPointF origin(box.left(), box.top());
  const int whole = overflows ? kept - 1 : kept;
  for (int i = 0; i < whole; ++i) layout.lineAt(i).draw(&painter, origin);
  if (overflows) {
    const QTextLine last = layout.lineAt(kept - 1);
    QString rest = value.mid(last.textStart());
    rest.replace(QChar::LineSeparator, QLatin1Char(' '));
    const QString elided = metrics.elidedText(rest, Qt::ElideRight, box.width());
    cut = text.left(last.textStart()) + elided;
    const QRect place(box.left(), box.top() + qRound(last.y()), box.width(), qCeil(last.height()));
    painter.drawText(place, (alignment & Qt::AlignHorizontal_Mask) | Qt::AlignTop |
                                Qt::TextSingleLine,
                     elided);
  }
  return qCeil(bottom);
}

// The wrapped texts of the rows are drawn again on every repaint with the same font and box: the
// cut they need is remembered (the most recent few hundred), so that a repaint draws it as it is.
class ElidedTexts {
 public:
  const QString* find(const QString& value, const QFont& font, const QRect& box) const {
    const auto found = cut_.constFind(Key{value, font, box.width(), box.height()});
    return found == cut_.constEnd() ? nullptr : &found.value();
  }
  void keep(const QString& value, const QFont& font, const QRect& box, const QString& cut) {
    if (cut_.size() >= kKept) cut_.clear();  // a whole new screen of texts is as cheap to redo
    cut_.insert(Key{value, font, box.width(), box.height()}, cut);
  }

 private:
  static constexpr qsizetype kKept = 512;
  struct Key {
    QString text;
    QFont font;
    int width;
    int height;
    bool operator==(const Key& other) const {
      return width == other.width && height == other.height && text == other.text &&
             font == other.font;
    }
  };
  // Hashes the same four members that operator== compares. A member added to one must be added to
  // the other, or equal keys could land in different places.
  friend size_t qHash(const Key& key, size_t seed) {
    return qHashMulti(seed, key.text, key.font, key.width, key.height);
  }
  QHash<Key, QString> cut_;
};

}  // namespace

int DeviceContext::drawText(std::u16string_view text, Rect& rect, std::uint32_t flags) {
  const QFont& font = currentFont(*state_);
  const QFontMetrics metrics(font);
  QString value = detail::toQt(text);
  const QRect box(rect.left, rect.top, std::max(rect.width(), 0), std::max(rect.height(), 0));

  int qtFlags = (flags & DT_NOPREFIX) ? 0 : Qt::TextShowMnemonic;
  if (flags & DT_CENTER)
    qtFlags |= Qt::AlignHCenter;
  else if (flags & DT_RIGHT)
    qtFlags |= Qt::AlignRight;
  else
    qtFlags |= Qt::AlignLeft;

  const bool singleLine = flags & DT_SINGLELINE;
  if (singleLine) {
    value.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    qtFlags |= Qt::TextSingleLine;
    if (flags & DT_VCENTER)
      qtFlags |= Qt::AlignVCenter;
    else if (flags & DT_BOTTOM)
      qtFlags |= Qt::AlignBottom;
    else
      qtFlags |= Qt::AlignTop;
    if ((flags & DT_END_ELLIPSIS) && !(flags & DT_CALCRECT)) {
      value =
          metrics.elidedText(value, Qt::ElideRight, box.width(), qtFlags & Qt::TextShowMnemonic);
    }
  } else {
    qtFlags |= Qt::AlignTop;
    if (flags & DT_WORDBREAK) qtFlags |= Qt::TextWordWrap;
  }
  // Drawn from one layout of its own; a text that shows mnemonics is left to the painter whole.
  const bool wrappedWithEllipsis =
      (flags & (DT_WORDBREAK | DT_END_ELLIPSIS)) == (DT_WORDBREAK | DT_END_ELLIPSIS) && !singleLine;

  if (flags & DT_CALCRECT) {
    const int width = (singleLine || !(flags & DT_WORDBREAK)) ? INT_MAX / 4 : box.width();
    const QRect bound =
        metrics.boundingRect(QRect(box.left(), box.top(), width, INT_MAX / 4),
                             qtFlags & ~(Qt::AlignVCenter | Qt::AlignBottom), value);
    rect.right = rect.left + bound.width();
    rect.bottom = rect.top + bound.height();
    return bound.height();
  }
  QPainter* painter = state_->painter;
  if (!painter) return 0;
  painter->save();
  painter->setFont(font);
  painter->setPen(toColor(state_->text));
  if (!(flags & DT_NOCLIP)) painter->setClipRect(box, Qt::IntersectClip);
  int height = 0;
  thread_local ElidedTexts elided;
  const QString* known =
      wrappedWithEllipsis ? elided.find(value, font, box) : nullptr;
  if (wrappedWithEllipsis && !known && !(qtFlags & Qt::TextShowMnemonic)) {
    QString cut;
    height = drawWrappedWithEllipsis(*painter, value, font, metrics, box, qtFlags, cut);
    elided.keep(value, font, box, cut);
  } else {
    QRect drawn;
    painter->drawText(box, qtFlags, known ? *known : value, &drawn);
    height = drawn.height();
  }
  painter->restore();
  return singleLine ? metrics.height() : height;
}

// Ampersands count as ordinary characters here, unlike in drawText without DT_NOPREFIX. An empty
// text has a width of 0 but still the font's full height.
Size DeviceContext::textExtent(std::u16string_view text) const {
  const QFontMetrics metrics(currentFont(*state_));
  return Size{metrics.horizontalAdvance(detail::toQt(text)), metrics.height()};
}

void DeviceContext::moveTo(int x, int y) { state_->position = QPoint(x, y); }

// Draws from the point left by the last moveTo or lineTo and then makes the end point the new
// start, so calls can be chained. With no pen selected the line is one pixel wide in colour 0.
void DeviceContext::lineTo(int x, int y) {
  QPainter* painter = state_->painter;
  if (!painter) return;
  const int width = state_->pen ? state_->pen->width : 1;
  QPen pen(toColor(state_->pen ? state_->pen->colour : 0));
  pen.setWidth(width);
  // A flat cap stops exactly at the end point; Qt's default square cap would run half the width
  // past it.
  pen.setCapStyle(Qt::FlatCap);
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, false);
  painter->setPen(pen);
  // The end point is not drawn, and a line of width w covers the w pixel rows (or columns)
  // starting at the given one, so that a separator at the bottom of a row stays inside it.
  const QPointF offset(state_->position.y() == y ? 0.0 : width / 2.0,
                       state_->position.y() == y ? width / 2.0 : 0.0);
  // A line of width 2 from (0, 20) to (100, 20) is centred on y = 21, so it covers rows 20 and 21
  // and columns 0 to 99.
  painter->drawLine(QPointF(state_->position) + offset, QPointF(x, y) + offset);
  painter->restore();
  state_->position = QPoint(x, y);
}

bool DeviceContext::roundRect(const Rect& rect, int ellipseWidth, int ellipseHeight) {
  QPainter* painter = state_->painter;
  if (!painter || rect.width() <= 0 || rect.height() <= 0) return false;
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing, true);
  QPen pen(toColor(state_->pen ? state_->pen->colour : 0));
  pen.setWidth(state_->pen ? state_->pen->width : 1);
  painter->setPen(pen);
  // With no brush selected the shape is filled white, not left open.
  painter->setBrush(state_->brush ? state_->brush->brush : QBrush(Qt::white));
  // Starts a pattern brush at the rectangle's own corner, so the pattern moves with the shape and
  // does not depend on where it is drawn.
  painter->setBrushOrigin(rect.left, rect.top);
  // Keeps a one-pixel outline inside rect: with left 10 and width 20 the box runs from 10.5 to
  // 29.5, and the pen covers 10 to 30.
  const QRectF box(rect.left + 0.5, rect.top + 0.5, rect.width() - 1.0, rect.height() - 1.0);
  painter->drawRoundedRect(box, ellipseWidth / 2.0, ellipseHeight / 2.0);
  painter->restore();
  return true;
}

// Stretches the whole bitmap to the destination without keeping its proportions.
bool DeviceContext::drawBitmap(BitmapHandle bitmap, const Rect& destination) {
  if (!state_->painter || !bitmap || bitmap->image.isNull()) return false;
  state_->painter->drawImage(
      QRect(destination.left, destination.top, destination.width(), destination.height()),
      bitmap->image);
  return true;
}

bool DeviceContext::drawImage(ImageListHandle list, int index, int x, int y) {
  if (!state_->painter || !list || index < 0 || index >= static_cast<int>(list->images.size())) {
    return false;
  }
  // The image carries its ratio, so it takes up the list's width and height in layout pixels from
  // (x, y), however many pixels it stores.
  state_->painter->drawImage(QPoint(x, y), list->images[index]);
  return true;
}

// Surfaces -----------------------------------------------------------------------------------

struct ImageSurface::Impl {
  // The order of the members matters: the painter refers to image and dc to painter, so each is
  // declared after what it uses and destroyed before it.
  QImage image;
  QPainter painter;
  std::unique_ptr<DeviceContext> dc;
};

ImageSurface::ImageSurface(int width, int height, Colour fill) : impl_(std::make_unique<Impl>()) {
  // Comes first because fontFor below asks for the application's font.
  detail::onUi([&] { initialize(); });
  // A size below 1 becomes 1, as a painter cannot be opened on an empty image.
  impl_->image = QImage(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
  impl_->image.fill(toColor(fill));
  impl_->painter.begin(&impl_->image);
  impl_->dc =
      std::make_unique<DeviceContext>(detail::makeState(&impl_->painter, fontFor(LogicalFont{})));
}

ImageSurface::~ImageSurface() {
  // The context goes first because it holds a pointer to the painter; the painter then ends while
  // its image still exists.
  impl_->dc.reset();
  impl_->painter.end();
}

DeviceContext& ImageSurface::dc() { return *impl_->dc; }

// The surface has a ratio of 1, so x and y are real pixels here, and the result shows whatever has
// been drawn so far.
Colour ImageSurface::pixel(int x, int y) {
  if (!impl_->image.valid(x, y)) return 0;
  return fromColor(impl_->image.pixelColor(x, y));
}

bool ImageSurface::save(std::u16string_view path) {
  return impl_->image.save(detail::toQt(path), "PNG");
}

// A deep copy, so later drawing on the surface does not show in the bitmap. The caller releases it
// with deleteBitmap.
BitmapHandle ImageSurface::bitmap() const {
  QImage copy = impl_->image.copy();
  return copy.isNull() ? nullptr : new BitmapObject{std::move(copy)};
}

// With no painter this context serves for measuring: textMetrics, textExtent and drawText with
// DT_CALCRECT work, while the fill and image calls return false and lineTo does nothing.
std::unique_ptr<DeviceContext> screenContext() {
  return std::make_unique<DeviceContext>(
      detail::makeState(nullptr, detail::onUi([] { return fontFor(LogicalFont{}); })));
}

}  // namespace ui
