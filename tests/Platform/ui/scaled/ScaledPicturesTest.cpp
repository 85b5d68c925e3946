// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <unistd.h>

#include <QtGui/QImage>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "Platform/ui/DeviceContext.h"

namespace {

namespace fs = std::filesystem;

char runtime[] = "/tmp/quorbit-scaled-run-XXXXXX";

// Before the layer starts its application: every screen is scaled to 200 %.
const bool scaled = [] {
  ::setenv("QT_SCALE_FACTOR", "2", 1);
  if (::mkdtemp(runtime)) {
    ::setenv("XDG_RUNTIME_DIR", runtime, 1);
    std::atexit([] { ::rmdir(runtime); });
  }
  return true;
}();

std::u16string u16(const fs::path& path) {
  const std::string s = path.string();
  return std::u16string(s.begin(), s.end());
}

// A 96 x 96 picture of one-pixel black and white columns: any scaling below 96 pixels blurs them.
class ScaledPicturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("quorbit-scaled-" + std::to_string(::getpid()));
    fs::create_directories(folder_);
    QImage stripes(96, 96, QImage::Format_RGB32);
    for (int x = 0; x < 96; ++x) {
      for (int y = 0; y < 96; ++y) stripes.setPixel(x, y, x % 2 ? 0xFFFFFFFF : 0xFF000000);
    }
    ASSERT_TRUE(stripes.save(QString::fromStdString((folder_ / "stripes.png").string())));
  }
  void TearDown() override { fs::remove_all(folder_); }

  // The bitmap's own pixels, as saved.
  QImage pixelsOf(ui::BitmapHandle bitmap) {
    const fs::path out = folder_ / "out.png";
    EXPECT_TRUE(ui::saveBitmap(bitmap, u16(out)));
    return QImage(QString::fromStdString(out.string()));
  }
  static bool sharp(const QImage& image, int y) {
    return qGray(image.pixel(40, y)) < 64 && qGray(image.pixel(41, y)) > 192;
  }

  fs::path folder_;
};

TEST_F(ScaledPicturesTest, PicturesKeepTheirSizeAndGetEveryScreenPixel) {
  ASSERT_TRUE(scaled);
  ui::BitmapHandle picture = ui::loadBitmapFile(u16(folder_ / "stripes.png"), 48, 48);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(ui::bitmapSize(picture).width, 48);
  EXPECT_EQ(ui::bitmapSize(picture).height, 48);
  const QImage decoded = pixelsOf(picture);
  ASSERT_EQ(decoded.size(), QSize(96, 96));
  EXPECT_TRUE(sharp(decoded, 48));

  // The rounded copy the rows draw stays as sharp inside its corners.
  ui::BitmapHandle rounded = ui::roundedCopy(picture, 48, 8);
  ASSERT_NE(rounded, nullptr);
  EXPECT_EQ(ui::bitmapSize(rounded).width, 48);
  const QImage corners = pixelsOf(rounded);
  ASSERT_EQ(corners.size(), QSize(96, 96));
  EXPECT_TRUE(sharp(corners, 48));
  EXPECT_EQ(qAlpha(corners.pixel(0, 0)), 0);  // the corner is cut away
  ui::deleteBitmap(rounded);
  ui::deleteBitmap(picture);
}

}  // namespace
