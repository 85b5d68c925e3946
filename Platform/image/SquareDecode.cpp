// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/image/SquareDecode.h"

#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QString>

namespace image {
namespace {

// The reader refuses to allocate more than this for one picture, in megabytes.
constexpr int kAllocationLimitMb = 256;

}  // namespace

HRESULT decodeSquare(std::u16string_view filePath, int side, SquarePicture& out) {
  out = {};
  if (filePath.empty() || side < 1 || side > kMaxSide) return E_INVALIDARG;
  const QString path = QString::fromUtf16(filePath.data(), static_cast<qsizetype>(filePath.size()));
  const QFileInfo info(path);
  if (!info.isFile() || info.size() > kMaxFileBytes) return E_FAIL;

  QImageReader reader(path);
  reader.setAllocationLimit(kAllocationLimitMb);
  const QSize source = reader.size();
  // Widened before multiplying, since 65536 × 65536 would overflow an int. A format that does not
  // announce its size is refused.
  if (!source.isValid() ||
      static_cast<std::int64_t>(source.width()) * source.height() > kMaxSourcePixels) {
    return E_FAIL;
  }
  reader.setScaledSize(QSize(side, side));
  QImage picture = reader.read();
  if (picture.isNull()) return E_FAIL;
  // Covers a reader that did not deliver the requested size.
  if (picture.width() != side || picture.height() != side) {
    picture = picture.scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  }
  // This format matches SquarePicture's pixel layout, which lets whole rows be copied below.
  picture = picture.convertToFormat(QImage::Format_ARGB32);
  if (picture.isNull()) return E_FAIL;

  out.side = side;
  out.pixels.resize(static_cast<std::size_t>(side) * side);
  for (int y = 0; y < side; ++y) {
    // With side 64, row 2 lands at index 128.
    const auto* row = reinterpret_cast<const std::uint32_t*>(picture.constScanLine(y));
    std::copy(row, row + side, out.pixels.begin() + static_cast<std::ptrdiff_t>(y) * side);
  }
  return S_OK;
}

}  // namespace image
