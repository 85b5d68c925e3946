// SPDX-License-Identifier: GPL-3.0-or-later
// The owners of the window layer's handles and the scope that selects into a device context.
#include <gtest/gtest.h>

#include <type_traits>
#include <utility>
#include <vector>

#include "Platform/ui/DeviceContext.h"
#include "Platform/ui/Handles.h"
#include "Platform/ui/Window.h"

namespace {

// Owners refuse what would free an object twice or select one that is about to go.
static_assert(!std::is_copy_constructible_v<ui::Font> && !std::is_copy_assignable_v<ui::Bitmap>);
static_assert(std::is_nothrow_move_constructible_v<ui::Pen> &&
              std::is_nothrow_move_assignable_v<ui::Brush>);
static_assert(!std::is_copy_constructible_v<ui::OwnedWindow>);
static_assert(!std::is_constructible_v<ui::Bitmap, ui::BitmapHandle*>);
static_assert(std::is_constructible_v<ui::ScopedSelect, ui::DeviceContext&, const ui::Font&>);
static_assert(!std::is_constructible_v<ui::ScopedSelect, ui::DeviceContext&, ui::Font&&>,
              "a temporary font would be freed while still selected");
static_assert(!std::is_constructible_v<ui::ScopedSelect, ui::DeviceContext&, ui::BitmapHandle>,
              "a bitmap must not pass for a font");

// An owner over a free that records what it frees, so the tests see each free.
struct Thing {};
std::vector<Thing*> freed;
void recordFree(Thing* thing) { freed.push_back(thing); }
using OwnedThing = ui::detail::OwnedHandle<Thing*, &recordFree>;

class OwnedHandleTest : public ::testing::Test {
 protected:
  void SetUp() override { freed.clear(); }
  Thing a;
  Thing b;
};

TEST_F(OwnedHandleTest, AMovedFromOwnerFreesNothing) {
  {
    OwnedThing first(&a);
    OwnedThing second(std::move(first));
    EXPECT_EQ(first.get(), nullptr);
    EXPECT_FALSE(first);
    EXPECT_EQ(second.get(), &a);
  }
  EXPECT_EQ(freed, std::vector<Thing*>{&a}) << "freed once, by the owner it moved to";
}

TEST_F(OwnedHandleTest, MovingOntoAnOwnerFreesWhatItHeld) {
  OwnedThing target(&a);
  {
    OwnedThing source(&b);
    target = std::move(source);
    EXPECT_EQ(freed, std::vector<Thing*>{&a});
    EXPECT_EQ(target.get(), &b);
  }
  EXPECT_EQ(freed, std::vector<Thing*>{&a}) << "the moved-from source freed nothing";
  target.reset();
  EXPECT_EQ(freed, (std::vector<Thing*>{&a, &b}));
  target.reset();
  EXPECT_EQ(freed.size(), 2u) << "an empty owner frees nothing";
}

TEST_F(OwnedHandleTest, ReleaseHandsTheHandleOverAndResetTakesOneOver) {
  Thing* handedOver = nullptr;
  {
    OwnedThing owner(&a);
    handedOver = owner.release();
    EXPECT_EQ(owner.get(), nullptr);
  }
  EXPECT_EQ(handedOver, &a);
  EXPECT_TRUE(freed.empty());
  {
    OwnedThing owner;
    owner.reset(&a);
    owner.reset(&b);
    EXPECT_EQ(freed, std::vector<Thing*>{&a});
  }
  EXPECT_EQ(freed, (std::vector<Thing*>{&a, &b}));
}

class HandlesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(ui::initialize()); }
  static ui::Font font(int height) {
    return ui::Font(ui::createFont(ui::LogicalFont{height, ui::FW_NORMAL, false, u""}));
  }
};

// The real owners moved about (as a growing vector does) keep their objects alive and usable; the
// sanitizer build would report a second free.
TEST_F(HandlesTest, OwnersKeepTheirObjectsThroughMoves) {
  std::vector<ui::Bitmap> bitmaps;
  for (int i = 0; i < 20; ++i) {
    bitmaps.emplace_back(ui::createBitmap(i + 1, 1, rgb(0, 0, i)));
  }
  for (int i = 0; i < 20; ++i) {
    EXPECT_EQ(ui::bitmapSize(bitmaps[i].get()), (Size{i + 1, 1}));
    EXPECT_EQ(ui::bitmapPixel(bitmaps[i].get(), 0, 0), rgb(0, 0, i));
  }
  ui::Font first = font(-17);
  const FontHandle raw = first.get();
  ui::Font second = std::move(first);
  EXPECT_FALSE(first);
  EXPECT_EQ(second.get(), raw);
  EXPECT_EQ(ui::describeFont(second.get()).height, -17);
}

TEST_F(HandlesTest, AWindowLivesAsLongAsItsOwner) {
  const WindowHandle window = ui::createWindow(u"owned", ui::defaultWindowProc, nullptr);
  ASSERT_TRUE(ui::isWindow(window));
  ui::OwnedWindow last;
  {
    ui::OwnedWindow first(window);
    last = std::move(first);
  }
  EXPECT_TRUE(ui::isWindow(window)) << "the moved-from owner destroyed nothing";
  EXPECT_EQ(last.get(), window);
  last.reset();
  EXPECT_FALSE(ui::isWindow(window));

  const WindowHandle kept = ui::createWindow(u"kept", ui::defaultWindowProc, nullptr);
  {
    ui::OwnedWindow owner(kept);
    EXPECT_EQ(owner.release(), kept);
  }
  EXPECT_TRUE(ui::isWindow(kept)) << "released, so the owner left it";
  ui::OwnedWindow(kept).reset();
  EXPECT_FALSE(ui::isWindow(kept));
}

TEST_F(HandlesTest, AWindowGoneWithItsParentIsLeftAlone) {
  const WindowHandle parent = ui::createWindow(u"parent", ui::defaultWindowProc, nullptr);
  ui::OwnedWindow child(
      ui::createControl(parent, ui::ControlKind::Label, 610, Rect{0, 0, 10, 10}, 0, u"x"));
  ASSERT_TRUE(child);
  ui::OwnedWindow(parent).reset();
  EXPECT_FALSE(ui::isWindow(child.get()));
  child.reset();  // nothing left to destroy
  EXPECT_EQ(child.get(), nullptr);
}

TEST_F(HandlesTest, TheFontSelectedBeforeIsBackAfterTheScope) {
  ui::ImageSurface surface(10, 10, rgb(255, 255, 255));
  ui::DeviceContext& dc = surface.dc();
  const ui::Font small = font(-10);
  const ui::Font large = font(-30);
  const int baseHeight = dc.textMetrics().height;
  const int smallHeight = ui::fontMetrics(small.get()).height;
  const int largeHeight = ui::fontMetrics(large.get()).height;
  ASSERT_NE(baseHeight, largeHeight);
  ASSERT_NE(smallHeight, largeHeight);

  {
    const ui::ScopedSelect selected(dc, large);
    EXPECT_EQ(dc.textMetrics().height, largeHeight);
  }
  EXPECT_EQ(dc.textMetrics().height, baseHeight) << "no font before: the base font again";

  dc.selectFont(small.get());
  {
    const ui::ScopedSelect outer(dc, large);
    {
      const ui::ScopedSelect inner(dc, small);
      EXPECT_EQ(dc.textMetrics().height, smallHeight);
    }
    EXPECT_EQ(dc.textMetrics().height, largeHeight);
    {
      const ui::ScopedSelect none(dc, FontHandle{nullptr});  // keeps the current font
      EXPECT_EQ(dc.textMetrics().height, largeHeight);
    }
    EXPECT_EQ(dc.textMetrics().height, largeHeight);
  }
  EXPECT_EQ(dc.textMetrics().height, smallHeight);
}

TEST_F(HandlesTest, ThePenAndBrushSelectedBeforeAreBackAfterTheScope) {
  constexpr Colour kRed = rgb(255, 0, 0);
  constexpr Colour kGreen = rgb(0, 255, 0);
  constexpr Colour kBlue = rgb(0, 0, 255);
  ui::ImageSurface surface(40, 40, rgb(255, 255, 255));
  ui::DeviceContext& dc = surface.dc();
  const ui::Pen red(ui::createPen(1, kRed));
  const ui::Pen green(ui::createPen(1, kGreen));
  const auto line = [&](int y) {
    dc.moveTo(0, y);
    dc.lineTo(40, y);
    return surface.pixel(20, y);
  };
  dc.selectPen(red.get());
  {
    const ui::ScopedSelect selected(dc, green);
    EXPECT_EQ(line(0), kGreen);
  }
  EXPECT_EQ(line(2), kRed);

  const ui::Brush blue(ui::createSolidBrush(kBlue));
  const ui::Brush greenBrush(ui::createSolidBrush(kGreen));
  dc.selectBrush(blue.get());
  {
    const ui::ScopedSelect selected(dc, greenBrush);
    ASSERT_TRUE(dc.roundRect(Rect{0, 10, 20, 30}, 4, 4));
    EXPECT_EQ(surface.pixel(10, 20), kGreen);
  }
  ASSERT_TRUE(dc.roundRect(Rect{20, 10, 40, 30}, 4, 4));
  EXPECT_EQ(surface.pixel(30, 20), kBlue);
}

}  // namespace
