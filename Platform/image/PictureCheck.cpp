// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/image/PictureCheck.h"

#include <QByteArray>
#include <QFileInfo>
#include <QImageReader>
#include <QString>

namespace image {

PictureKind checkPicture(std::u16string_view filePath, std::int64_t maxBytes) {
  const QString path = QString::fromUtf16(filePath.data(), static_cast<qsizetype>(filePath.size()));
  const QFileInfo info(path);
  if (filePath.empty() || !info.isFile()) return PictureKind::Missing;
  QImageReader reader(path);
  // With this, a PNG named ".jpg" is still recognised as "png".
  reader.setDecideFormatFromContent(true);
  const QByteArray format = reader.format();
  const bool known = format == "jpeg" || format == "png" || format == "gif" || format == "bmp";
  if (!known || !reader.canRead()) return PictureKind::NotPicture;
  if (info.size() > maxBytes) return PictureKind::TooLarge;
  return PictureKind::Picture;
}

}  // namespace image
