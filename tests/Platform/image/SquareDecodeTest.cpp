// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QColor>
#include <QImage>
#include <QPainter>
#include <filesystem>
#include <fstream>
#include <string>

#include "Platform/image/SquareDecode.h"

namespace {

class SquareDecodeTest : public ::testing::Test {
 protected:
  SquareDecodeTest() {
    char pattern[] = "/tmp/quorbit-image-XXXXXX";
    folder_ = ::mkdtemp(pattern);
  }
  ~SquareDecodeTest() override { std::filesystem::remove_all(folder_); }

  std::string path(const std::string& name) const { return folder_ + "/" + name; }
  static std::u16string wide(const std::string& path) { return {path.begin(), path.end()}; }
  void writeBytes(const std::string& name, const std::string& bytes) const {
    std::ofstream(path(name), std::ios::binary) << bytes;
  }
  // A picture whose left half is red and right half blue.
  void writeHalves(const std::string& name, int width, int height, const char* format) const {
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QPainter(&picture).fillRect(0, 0, width / 2, height, Qt::red);
    ASSERT_TRUE(picture.save(QString::fromStdString(path(name)), format));
  }
  std::string fileBytes(const std::string& name) const {
    std::ifstream in(path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::string folder_;
};

bool near(std::uint32_t pixel, QColor expected) {
  QColor actual = QColor::fromRgba(pixel);
  return actual.alpha() == 255 && std::abs(actual.red() - expected.red()) < 40 &&
         std::abs(actual.green() - expected.green()) < 40 &&
         std::abs(actual.blue() - expected.blue()) < 40;
}

TEST_F(SquareDecodeTest, DecodesEachFormatStretchedToTheSquare) {
  struct Case {
    const char* name;
    const char* format;
    int width, height, side;
  };
  const Case cases[] = {
      {"wide.png", "PNG", 200, 100, 52},
      {"tall.ppm", "PPM", 60, 240, 52},
      {"large.jpg", "JPEG", 2400, 2400, 104},
      {"small.bmp", "BMP", 16, 16, 78},
  };
  for (const Case& c : cases) {
    writeHalves(c.name, c.width, c.height, c.format);
    image::SquarePicture picture;
    ASSERT_EQ(image::decodeSquare(wide(path(c.name)), c.side, picture), S_OK) << c.name;
    ASSERT_EQ(picture.side, c.side);
    ASSERT_EQ(picture.pixels.size(), static_cast<std::size_t>(c.side * c.side));
    const int middle = c.side / 2;
    EXPECT_TRUE(near(picture.pixels[middle * c.side + 3], Qt::red)) << c.name;
    EXPECT_TRUE(near(picture.pixels[middle * c.side + c.side - 4], Qt::blue)) << c.name;
  }
}

TEST_F(SquareDecodeTest, BrokenFilesFailCleanly) {
  writeHalves("good.png", 64, 64, "PNG");
  const std::string good = fileBytes("good.png");
  writeBytes("truncated.png", good.substr(0, good.size() / 2));
  writeBytes("noise.png", "this is not a picture at all");
  writeBytes("empty.png", "");
  std::filesystem::create_directory(path("folder.png"));
  for (const char* name :
       {"truncated.png", "noise.png", "empty.png", "folder.png", "missing.png"}) {
    image::SquarePicture picture{3, {1, 2, 3}};
    EXPECT_EQ(image::decodeSquare(wide(path(name)), 52, picture), E_FAIL) << name;
    EXPECT_EQ(picture.side, 0) << name;
    EXPECT_TRUE(picture.pixels.empty()) << name;
  }
}

std::uint32_t crc32(const std::string& bytes) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char byte : bytes) {
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

std::string bigEndian(std::uint32_t value) {
  return {static_cast<char>(value >> 24), static_cast<char>(value >> 16),
          static_cast<char>(value >> 8), static_cast<char>(value)};
}

std::string pngChunk(const std::string& type, const std::string& data) {
  return bigEndian(static_cast<std::uint32_t>(data.size())) + type + data +
         bigEndian(crc32(type + data));
}

TEST_F(SquareDecodeTest, RefusesPictureBombsAndBadArguments) {
  // A small PNG file that announces 60000 x 60000 pixels; its header alone reads well.
  writeBytes("bomb.png", std::string("\x89PNG\r\n\x1a\n", 8) +
                             pngChunk("IHDR", bigEndian(60000) + bigEndian(60000) +
                                                  std::string("\x08\x02\0\0\0", 5)) +
                             pngChunk("IDAT", "x") + pngChunk("IEND", ""));
  image::SquarePicture picture;
  EXPECT_EQ(image::decodeSquare(wide(path("bomb.png")), 52, picture), E_FAIL);

  writeHalves("good.png", 8, 8, "PNG");
  for (int side : {0, -1, image::kMaxSide + 1}) {
    EXPECT_EQ(image::decodeSquare(wide(path("good.png")), side, picture), E_INVALIDARG) << side;
  }
  EXPECT_EQ(image::decodeSquare(u"", 52, picture), E_INVALIDARG);
}

}  // namespace
