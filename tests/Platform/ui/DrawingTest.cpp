// SPDX-License-Identifier: GPL-3.0-or-later
// The device context, checked on the pixels it leaves in an image.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Platform/res/Resources.h"
#include "Platform/ui/DeviceContext.h"
#include "Platform/ui/Window.h"

namespace {

constexpr Colour kBlue = rgb(0, 0, 200);
constexpr Colour kWhite = rgb(255, 255, 255);
constexpr Colour kGrey = rgb(128, 128, 128);

bool isBackground(Colour c) { return c == kBlue; }
// Anti-aliased white text on blue: any clearly lighter pixel is ink.
bool isInk(Colour c) { return redOf(c) > 100; }

class DrawingTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(ui::initialize()); }
  void SetUp() override {
    font = ui::createFont(ui::LogicalFont{-12, ui::FW_BOLD, false, u""});
    ASSERT_NE(font, nullptr);
  }
  void TearDown() override { ui::deleteFont(font); }
  FontHandle font = nullptr;
};

// A selected list row: background, one line of text cut with an ellipsis, separator at the bottom.
TEST_F(DrawingTest, TextRowStaysInsideItsRectangle) {
  ui::ImageSurface surface(120, 24, kWhite);
  ui::DeviceContext& dc = surface.dc();
  ASSERT_TRUE(dc.fillSolid(Rect{0, 0, 120, 23}, kBlue));
  dc.setTextColour(kWhite);
  dc.selectFont(font);
  Rect label{5, 0, 70, 23};
  dc.drawText(u"A long status text that cannot fit", label,
              ui::DT_VCENTER | ui::DT_SINGLELINE | ui::DT_NOPREFIX | ui::DT_END_ELLIPSIS);
  ui::PenHandle pen = ui::createPen(1, kGrey);
  dc.selectPen(pen);
  dc.moveTo(0, 23);
  dc.lineTo(120, 23);
  dc.selectPen(nullptr);
  ui::deletePen(pen);

  int ink = 0, inkTop = 99, inkBottom = -1;
  for (int y = 0; y < 23; ++y) {
    for (int x = 0; x < 120; ++x) {
      const Colour c = surface.pixel(x, y);
      if (x < 5 || x >= 70) {
        ASSERT_TRUE(isBackground(c)) << "ink outside the label at " << x << "," << y;
      } else if (isInk(c)) {
        ++ink;
        inkTop = std::min(inkTop, y);
        inkBottom = std::max(inkBottom, y);
      }
    }
  }
  EXPECT_GT(ink, 20);
  // Centred vertically: the free space above and below differs by a few pixels at most.
  EXPECT_LE(std::abs(inkTop - (22 - inkBottom)), 4) << inkTop << " " << inkBottom;
  for (int x : {0, 60, 119}) EXPECT_EQ(surface.pixel(x, 23), kGrey) << x;
}

// A wrapped text cut at the bottom of its box ended mid-sentence with no mark: its last whole line
// now ends in an ellipsis, and the lines above and a text that fits are drawn as before.
TEST_F(DrawingTest, WrappedTextCutAtItsBoxEndsInAnEllipsis) {
  const auto draw = [&](const std::u16string& text, std::uint32_t extra, int lines = 3) {
    auto surface = std::make_unique<ui::ImageSurface>(100, 60, kBlue);
    ui::DeviceContext& dc = surface->dc();
    dc.setTextColour(kWhite);
    dc.selectFont(font);
    Rect box{0, 0, 100, lines * dc.textMetrics().height};
    dc.drawText(text, box, ui::DT_WORDBREAK | ui::DT_NOPREFIX | extra);
    return surface;
  };
  const int line = [&] {
    ui::ImageSurface probe(1, 1, kBlue);
    probe.dc().selectFont(font);
    return probe.dc().textMetrics().height;
  }();
  const auto rowsDiffer = [&](ui::ImageSurface& a, ui::ImageSurface& b, int top, int bottom) {
    for (int y = top; y < bottom; ++y) {
      for (int x = 0; x < 100; ++x) {
        if (a.pixel(x, y) != b.pixel(x, y)) return true;
      }
    }
    return false;
  };
  const std::u16string longText =
      u"one two three four five six seven eight nine ten eleven twelve thirteen fourteen "
      u"fifteen sixteen seventeen eighteen nineteen twenty";
  const auto plain = draw(longText, 0);
  const auto marked = draw(longText, ui::DT_END_ELLIPSIS);
  EXPECT_FALSE(rowsDiffer(*plain, *marked, 0, 2 * line));
  EXPECT_TRUE(rowsDiffer(*plain, *marked, 2 * line, 3 * line));
  EXPECT_FALSE(rowsDiffer(*plain, *marked, 3 * line, 60));
  // Drawn again, as a repaint draws it, the cut text looks the same as when it was first drawn.
  EXPECT_FALSE(rowsDiffer(*marked, *draw(longText, ui::DT_END_ELLIPSIS), 0, 60));
  // The cut is the box's own: the same text in a taller box just drawn keeps its third line.
  const auto taller = draw(longText, ui::DT_END_ELLIPSIS, 4);
  EXPECT_FALSE(rowsDiffer(*plain, *taller, 0, 3 * line));
  EXPECT_TRUE(rowsDiffer(*plain, *taller, 3 * line, 4 * line));

  const std::u16string shortText = u"one two three";
  EXPECT_FALSE(rowsDiffer(*draw(shortText, 0), *draw(shortText, ui::DT_END_ELLIPSIS), 0, 60));
}

TEST_F(DrawingTest, MeasuringTextAndFonts) {
  auto dc = ui::screenContext();
  dc->selectFont(font);
  const Size extent = dc->textExtent(u"Hello");
  Rect single{0, 0, 10, 10};
  dc->drawText(u"Hello", single, ui::DT_CALCRECT | ui::DT_SINGLELINE | ui::DT_NOPREFIX);
  EXPECT_EQ(single.width(), extent.width);
  EXPECT_EQ(single.height(), extent.height);

  Rect wrapped{0, 0, 60, 10};
  dc->drawText(u"one two three four five six", wrapped, ui::DT_CALCRECT | ui::DT_WORDBREAK);
  EXPECT_LE(wrapped.width(), 60);
  EXPECT_GE(wrapped.height(), 2 * extent.height);

  const ui::TextMetrics metrics = ui::fontMetrics(font);
  EXPECT_EQ(metrics.height, metrics.ascent + metrics.descent);
  EXPECT_GE(metrics.externalLeading, 0);
  // A positive height names the whole cell, so the font never grows past it.
  for (int cell : {13, 16, 17}) {
    FontHandle byCell = ui::createFont(ui::LogicalFont{cell, ui::FW_NORMAL, false, u""});
    EXPECT_LE(ui::fontMetrics(byCell).height, cell);
    EXPECT_GE(ui::fontMetrics(byCell).height, cell - 3);
    ui::deleteFont(byCell);
  }
}

TEST_F(DrawingTest, RoundRectangleWithAPatternBrushAndBitmaps) {
  ui::BitmapHandle pattern = ui::createBitmap(2, 1, rgb(255, 0, 0));
  ui::BitmapHandle green = ui::createBitmap(1, 1, rgb(0, 255, 0));
  ui::ImageListHandle list = ui::createImageList(4, 4);
  ASSERT_EQ(ui::imageListAdd(list, green), 0);
  EXPECT_EQ(ui::imageListImageSize(list), (Size{4, 4}));

  ui::ImageSurface surface(40, 40, kWhite);
  ui::DeviceContext& dc = surface.dc();
  ui::BrushHandle brush = ui::createPatternBrush(pattern);
  ASSERT_NE(brush, nullptr);
  dc.selectBrush(brush);
  ASSERT_TRUE(dc.roundRect(Rect{0, 0, 30, 30}, 8, 8));
  EXPECT_EQ(surface.pixel(15, 15), rgb(255, 0, 0)) << "filled with the pattern";
  EXPECT_EQ(surface.pixel(0, 0), kWhite) << "the corner is rounded off";
  EXPECT_EQ(surface.pixel(35, 35), kWhite);
  ASSERT_TRUE(dc.drawImage(list, 0, 32, 32));
  EXPECT_EQ(surface.pixel(35, 35), rgb(0, 255, 0));
  EXPECT_FALSE(dc.drawImage(list, 1, 0, 0));
  dc.selectBrush(nullptr);
  ui::deleteBrush(brush);
  ui::deleteBitmap(pattern);
  ui::deleteBitmap(green);
  ui::destroyImageList(list);
}

TEST_F(DrawingTest, ImagesDecodeStraightToTheAskedSize) {
  ASSERT_TRUE(res::load(std::string(QUORBIT_BIN_DIR) + "/QuorbitRes.rcc"));
  ui::BitmapHandle avatar = ui::loadImageResource(900, 24, 24);
  ASSERT_NE(avatar, nullptr);
  EXPECT_EQ(ui::bitmapSize(avatar), (Size{24, 24}));
  ui::deleteBitmap(avatar);
  EXPECT_EQ(ui::decodeBitmap("not an image"), nullptr);
}

}  // namespace
