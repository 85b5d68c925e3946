// SPDX-License-Identifier: GPL-3.0-or-later
// One timeline row drawn onto a surface and checked on its pixels (96 dpi: M 3, G 5, A 52, L 1).
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "Exe/timeline/DateTime.h"
#include "Exe/views/AvatarPictures.h"
#include "Exe/views/ThemeColours.h"
#include "Platform/ui/Controls.h"
#include "Platform/ui/DeviceContext.h"
#include "Platform/ui/Screen.h"
#include "tests/Exe/views/timeline/TimelineListFixture.h"

namespace timeline_test {
namespace {

constexpr int M = 3;
constexpr int G = 5;
constexpr int A = 52;

int distance(Colour a, Colour b) {
  return std::abs(redOf(a) - redOf(b)) + std::abs(greenOf(a) - greenOf(b)) +
         std::abs(blueOf(a) - blueOf(b));
}

struct Bounds {
  int left = -1, right = -1, count = 0;
};

Bounds scan(ui::ImageSurface& surface, const Rect& area, const std::function<bool(Colour)>& ink) {
  Bounds b;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      if (!ink(surface.pixel(x, y))) continue;
      b.left = b.count ? std::min(b.left, x) : x;
      b.right = b.count ? std::max(b.right, x) : x;
      ++b.count;
    }
  }
  return b;
}

std::function<bool(Colour)> near(Colour target, int tolerance = 40) {
  return [=](Colour c) { return distance(c, target) <= tolerance; };
}

class TimelineRowTest : public TimelineListTest {
 protected:
  void SetUp() override {
    TimelineListTest::SetUp();
    ASSERT_TRUE(load(tweets));
    entry = list->RowEntry(0);
    ASSERT_TRUE(entry);
    entry->setName(u"Wide Name");
    entry->setText(u"silver text");
    entry->setMentionsMe(false);
    setAge(25.0);
    ASSERT_TRUE(ui::listview::itemRect(list->window(), 0, ui::listview::LVIR_BOUNDS, row));
    header = list->headerLineHeight();
    body = list->bodyBlockHeight();
    ASSERT_GT(header, 0);
    useTheme(1);
  }

  void useTheme(int theme) {
    settings.Theme = static_cast<std::int16_t>(theme);
    ASSERT_EQ(list->ApplyDisplaySettings(true), S_OK);
  }
  void setAge(double hours) {
    DateTime created = dateTimeNowLocal();
    created.value -= hours / 24.0;
    entry->setCreatedAt(created);
  }
  // Row 0 drawn onto a surface of its own size.
  std::unique_ptr<ui::ImageSurface> draw(bool selected) {
    auto surface = std::make_unique<ui::ImageSurface>(row.width(), row.height(), rgb(1, 2, 3));
    DrawItemRecord record;
    record.controlId = kListControlId;
    record.itemId = 0;
    record.itemState = selected ? ODS_SELECTED : 0;
    record.dc = &surface->dc();
    record.rect = row;
    record.itemData = list->GetItemRecord(0);
    EXPECT_EQ(list->DrawItem(record), S_OK);
    return surface;
  }
  Rect headerBand(int left) const { return {left, row.top, row.right - M, row.top + header}; }
  Rect bodyBand(int left) const {
    return {left, row.top + header, row.right - M, row.top + header + body};
  }
  // Below the text, above the separator: only the row's background.
  Colour marginPixel(ui::ImageSurface& surface) const {
    return surface.pixel(row.right - 2, row.top + header + body + G / 2);
  }

  std::shared_ptr<StatusItem> entry;
  Rect row;
  int header = 0;
  int body = 0;
};

TEST_F(TimelineRowTest, ThemeOneDrawsWhiteNamesAndSilverTextOnBlack) {
  auto surface = draw(false);
  EXPECT_EQ(marginPixel(*surface), rgb(0, 0, 0));
  const int textLeft = M + A + G;
  EXPECT_GT(scan(*surface, headerBand(textLeft), near(rgb(255, 255, 255), 15)).count, 0);
  EXPECT_GT(scan(*surface, bodyBand(textLeft), near(rgb(192, 192, 192), 15)).count, 0);
  // Silver is the brightest the text gets: nothing of it is drawn in white.
  EXPECT_EQ(scan(*surface, bodyBand(textLeft), near(rgb(255, 255, 255), 60)).count, 0);
}

// The server's activity notices are drawn in the grey-text colour, name and text alike; selected,
// they look like any selected row.
TEST_F(TimelineRowTest, ActivityNoticeIsGrey) {
  useTheme(2);  // orange names and black text, both far from any grey
  const ThemeColours::Scheme& scheme = ThemeColours::scheme(2);
  const Colour grey = ThemeColours::greyText(2);
  ASSERT_GT(distance(grey, scheme[ThemeColours::kName]), 60);
  ASSERT_GT(distance(grey, scheme[ThemeColours::kText]), 60);
  ASSERT_GT(distance(grey, scheme[ThemeColours::kSelectedText]), 60);
  entry->setActivity(true);
  const int textLeft = M + A + G;
  auto surface = draw(false);
  EXPECT_GT(scan(*surface, headerBand(textLeft), near(grey, 15)).count, 0);
  EXPECT_GT(scan(*surface, bodyBand(textLeft), near(grey, 15)).count, 0);
  EXPECT_EQ(scan(*surface, headerBand(textLeft), near(scheme[ThemeColours::kName], 15)).count, 0);
  EXPECT_EQ(scan(*surface, bodyBand(textLeft), near(scheme[ThemeColours::kText], 15)).count, 0);
  auto selected = draw(true);
  EXPECT_GT(
      scan(*selected, bodyBand(textLeft), near(scheme[ThemeColours::kSelectedText], 15)).count, 0);
  EXPECT_EQ(scan(*selected, bodyBand(textLeft), near(grey, 15)).count, 0);
}

// The background of each kind of row in every fixed scheme; the selected row takes its scheme's
// selected colours even when it mentions the user.
TEST_F(TimelineRowTest, RowColoursFollowSelectionBeforeMention) {
  for (int theme = 1; theme < ThemeColours::kSchemes; ++theme) {
    SCOPED_TRACE(theme);
    useTheme(theme);
    const ThemeColours::Scheme& scheme = ThemeColours::scheme(theme);
    entry->setMentionsMe(true);
    auto selected = draw(true);
    EXPECT_EQ(marginPixel(*selected), scheme[ThemeColours::kSelectedBackground]);
    EXPECT_GT(scan(*selected, bodyBand(M + A + G), near(scheme[ThemeColours::kSelectedText])).count,
              0);
    EXPECT_EQ(marginPixel(*draw(false)), scheme[ThemeColours::kMentionBackground]);
    entry->setMentionsMe(false);
    EXPECT_EQ(marginPixel(*draw(false)), scheme[ThemeColours::kBackground]);
  }
}

TEST_F(TimelineRowTest, WithoutImagesTheTextStartsAtTheLabelAndNoPictureIsDrawn) {
  entry->setName(u"N");
  entry->setText(u"t");
  const Rect picture{M + 20, row.top + M + 10, M + A - 4, row.top + M + A - 4};
  const auto background = near(rgb(0, 0, 0), 0);
  const Colour separator = ui::systemColour(ui::COLOR_BTNFACE);

  auto withImages = draw(false);
  EXPECT_GT(scan(*withImages, picture, [&](Colour c) { return !background(c); }).count, 0);
  EXPECT_EQ(withImages->pixel(M, row.top + M), rgb(0, 0, 0));  // the rounded corner is cut
  EXPECT_GE(scan(*withImages, headerBand(0), near(rgb(255, 255, 255), 60)).left, M + A + G);

  settings.Images = 0;
  auto withoutImages = draw(false);
  const Bounds name = scan(*withoutImages, headerBand(0), near(rgb(255, 255, 255), 60));
  ASSERT_GT(name.count, 0);
  EXPECT_GE(name.left, row.left + M);
  EXPECT_LE(name.left, row.left + M + 2);  // the glyph's own side bearing
  const int pictureCount =
      scan(*withoutImages, picture, [&](Colour c) { return !background(c); }).count;
  EXPECT_EQ(pictureCount, 0);
  EXPECT_LE(distance(withoutImages->pixel(row.width() / 2, row.bottom - 1), separator), 6);
  settings.Images = 1;
}

// Theme 1 draws the age in green and the name in white, so each can be told apart.
TEST_F(TimelineRowTest, AnAgeOfADayOrMoreLeavesNoAgeColumn) {
  entry->setName(std::u16string(80, u'W').c_str());
  const auto green = [](Colour c) {
    return greenOf(c) > redOf(c) + 40 && greenOf(c) > blueOf(c) + 40;
  };
  const auto white = near(rgb(255, 255, 255), 60);

  setAge(1.0);
  auto young = draw(false);
  const Bounds age = scan(*young, headerBand(0), green);
  ASSERT_GT(age.count, 0);
  EXPECT_LE(age.right, row.right - M);
  EXPECT_LT(scan(*young, headerBand(0), white).right, age.left - M + 1);

  setAge(24.0);
  auto old = draw(false);
  EXPECT_EQ(scan(*old, headerBand(0), green).count, 0);
  // The name now runs over the place the age took, up to label right - M.
  const Bounds name = scan(*old, headerBand(0), white);
  EXPECT_GT(name.right, age.left);
  EXPECT_LE(name.right, row.right - M);
}

// A status too long for its row fills all three body lines before it ends in an ellipsis, at
// every text size (8 to 24 points here at 96 dpi: the options' sizes up to 192 dpi): the body
// block is as tall as three lines are drawn, not three rounded font heights, which can be a pixel
// short of them.
TEST_F(TimelineRowTest, ALongStatusFillsThreeBodyLinesAtEveryTextSize) {
  std::u16string text;
  for (int word = 0; word < 60; ++word) text += u"word ";
  entry->setText(text.c_str());
  const auto silver = near(rgb(192, 192, 192), 60);
  for (std::int32_t points = 8; points <= 24; ++points) {
    SCOPED_TRACE(points);
    ASSERT_EQ(list->SetFontSizes(-points, -points), S_OK);
    ASSERT_TRUE(ui::listview::itemRect(list->window(), 0, ui::listview::LVIR_BOUNDS, row));
    header = list->headerLineHeight();
    body = list->bodyBlockHeight();
    auto surface = draw(false);
    const Rect thirdLine{M + A + G, row.top + header + 2 * body / 3, row.right - M,
                         row.top + header + body};
    EXPECT_GT(scan(*surface, thirdLine, silver).count, 0) << "body " << body;
  }
}

// A list too narrow for a name beside the longest age puts the age on a line of its own below
// the name, and the row grows by that line; a wide one keeps them side by side.
TEST_F(TimelineRowTest, ANarrowListPutsTheAgeBelowTheName) {
  entry->setName(u"Carol Okafor");
  setAge(0.4);  // "24 min ago"
  const auto green = [](Colour c) {
    return greenOf(c) > redOf(c) + 40 && greenOf(c) > blueOf(c) + 40;
  };
  const auto white = near(rgb(255, 255, 255), 60);
  settings.Font = 2;
  ASSERT_EQ(list->ApplyDisplaySettings(true), S_OK);
  struct Case {
    int width;
    bool below;
  };
  for (const Case& c : {Case{240, true}, Case{420, false}}) {
    SCOPED_TRACE(c.width);
    ASSERT_TRUE(ui::moveWindow(host->window(), Rect{0, 0, c.width, 480}));
    ASSERT_TRUE(ui::listview::itemRect(list->window(), 0, ui::listview::LVIR_BOUNDS, row));
    EXPECT_EQ(list->ageBelowName(), c.below);
    header = list->headerLineHeight();
    body = list->bodyBlockHeight();
    const int ageLines = c.below ? 2 : 1;
    EXPECT_EQ(row.height(), G + 1 + ageLines * header + body);  // margin, separator
    auto surface = draw(false);
    // Right of the picture, whose colours are the user's.
    const Rect nameLine = headerBand(M + A + G);
    const Rect secondLine{M + A + G, row.top + header, row.right - M, row.top + 2 * header};
    EXPECT_GT(scan(*surface, nameLine, white).count, 0);
    EXPECT_EQ(scan(*surface, nameLine, green).count > 0, !c.below);
    EXPECT_EQ(scan(*surface, secondLine, green).count > 0, c.below);
  }
  settings.Font = 0;
}

// The row paints the user's picture from what it decoded the first time: a picture file that has
// gone since still shows, until the list is told (by the avatar worker's redraw) to read it again.
TEST_F(TimelineRowTest, APictureIsReadOnceAndKeptForLaterPaints) {
  const std::filesystem::path file = environment->folder / "cache" / "red.png";
  ui::ImageSurface red(A, A, rgb(220, 0, 0));
  ASSERT_TRUE(red.save(file.u16string()));
  entry->setAvatarPath(file.u16string());
  const auto reddish = [](Colour c) { return redOf(c) > 180 && greenOf(c) < 60; };
  const Point middle{M + A / 2, row.top + M + A / 2};

  EXPECT_TRUE(reddish(draw(false)->pixel(middle.x, middle.y)));
  std::filesystem::remove(file);
  EXPECT_TRUE(reddish(draw(true)->pixel(middle.x, middle.y)))
      << "drawn again from the kept picture";

  AvatarPictures pictures(A, 10);
  ASSERT_TRUE(red.save(file.u16string()));
  const ui::BitmapHandle first = pictures.pictureFor(file.u16string());
  ASSERT_TRUE(first);
  std::filesystem::remove(file);
  EXPECT_EQ(pictures.pictureFor(file.u16string()), first);
  pictures.forget(file.u16string());
  EXPECT_EQ(pictures.pictureFor(file.u16string()), nullptr) << "a forgotten picture is read again";
}

}  // namespace
}  // namespace timeline_test
