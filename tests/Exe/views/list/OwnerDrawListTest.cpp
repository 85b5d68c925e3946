// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "Exe/views/OwnerDrawList.h"
#include "Platform/ui/Controls.h"
#include "Platform/ui/DeviceContext.h"
#include "Platform/ui/Screen.h"
#include "Platform/ui/TestDriver.h"
#include "Platform/ui/Window.h"
#include "Shared/ui/Layout.h"
#include "Shared/ui/WindowBase.h"
#include "tests/Exe/views/list/WindowLayerEnvironment.h"

namespace {

// A list of plain text rows that records what the user activated.
class TextList : public OwnerDrawList {
 public:
  void ActivateItem(int index) override { activated.push_back(index); }
  // The row is recorded before the base class paints it, with its text read back from the control.
  // Tests use the record to tell which rows were repainted.
  HRESULT DrawItem(const DrawItemRecord& record) override {
    drawn.push_back(record.itemId);
    return DrawTextRow(record, ui::listview::itemText(window(), record.itemId));
  }
  // S_OK tells the caller that the key is used up, so the control does not act on it. Other keys
  // take the base class's course.
  HRESULT KeyDown(int key, LParam data) override {
    if (consumedKey && key == *consumedKey) return S_OK;
    return OwnerDrawList::KeyDown(key, data);
  }

  std::vector<int> activated;
  std::vector<int> drawn;
  std::optional<int> consumedKey;
};

// A window that follows the host contract and nothing else.
class ListHost : public WindowBase {
 public:
  // The list relies on its parent to hand messages back to it. Without this routing its row and
  // notify handlers would not be reached.
  LResult HandleMessage(WindowHandle window, MessageId message, WParam wParam, LParam lParam,
                        bool& handled) override {
    return list.RouteParentMessage(window, message, wParam, lParam, handled);
  }
  TextList list;
};

// The sum of the three channel differences, from 0 for equal colours to 765 for black against
// white. Pure red and pure blue are 510 apart.
int distance(Colour a, Colour b) {
  return std::abs(redOf(a) - redOf(b)) + std::abs(greenOf(a) - greenOf(b)) +
         std::abs(blueOf(a) - blueOf(b));
}

// A pixel of text: nearer to the ink than to the paper.
bool isInk(Colour pixel, Colour ink, Colour paper) {
  // A tie counts as paper. Against red ink on blue paper, a blend such as (128, 0, 127) is 254
  // from the ink and 256 from the paper, so it is ink; the pure green of an unpainted surface is
  // 510 from both, so it is not.
  return distance(pixel, ink) < distance(pixel, paper);
}

// All four edges are inclusive, and -1 means that no ink was found.
struct InkBounds {
  int top = -1, bottom = -1, left = -1, right = -1;
  bool any() const { return top >= 0; }
};

// Rows are scanned from the top down, so the first hit fixes the top and the latest hit is the
// bottom. Left and right can move with each row and need a minimum and a maximum. The area's own
// right and bottom edges are excluded.
InkBounds findInk(ui::ImageSurface& surface, const Rect& area, Colour ink, Colour paper) {
  InkBounds b;
  for (int y = area.top; y < area.bottom; ++y) {
    for (int x = area.left; x < area.right; ++x) {
      if (!isInk(surface.pixel(x, y), ink, paper)) continue;
      if (!b.any()) {
        b.top = y;
        b.left = b.right = x;
      }
      b.bottom = y;
      b.left = std::min(b.left, x);
      b.right = std::max(b.right, x);
    }
  }
  return b;
}

class OwnerDrawListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The host window has to exist first, because the list is created as its child.
    ASSERT_NE(host.CreateTopLevel(u"List"), nullptr);
    ASSERT_EQ(list().CreateList(host.window(), kListControlId), S_OK);
  }
  void TearDown() override {
    // The platform type is process-wide, so it is reset even for tests that did not set it.
    ui::setPlatformTypeText(u"");
    ui::destroyWindow(host.window());
  }
  TextList& list() { return host.list; }
  WindowHandle control() { return list().window(); }
  Rect client() { return ui::clientRect(control()); }
  // Each row goes in at the current count, which appends it, and carries the record 0.
  void addRows(std::initializer_list<const char16_t*> texts) {
    for (const char16_t* t : texts) ASSERT_GE(list().InsertItem(list().ItemCount(), t, 0), 0);
  }

  ListHost host;
};

TEST_F(OwnerDrawListTest, CreatedListFillsItsParentAndMakesItsFonts) {
  EXPECT_EQ(ui::controlId(control()), kListControlId);
  EXPECT_EQ(ui::rectInParent(control()), ui::clientRect(host.window()));
  EXPECT_EQ(ui::describeFont(list().headerFont()).weight, ui::FW_BOLD);
  EXPECT_EQ(ui::describeFont(list().bodyFont()).weight, ui::FW_NORMAL);
  EXPECT_NE(list().separatorPen(), nullptr);
}

TEST_F(OwnerDrawListTest, FontHeightsFollowTheSizesAndAreRemade) {
  struct Case {
    int size;
    int height;
  };
  // Heights at 96 dpi, chosen by cell height.
  for (Case c : {Case{-13, 17}, Case{-12, 16}, Case{-11, 14}, Case{-10, 13}}) {
    SCOPED_TRACE(c.size);
    const FontHandle before = list().headerFont();
    ASSERT_EQ(list().SetFontSizes(c.size, c.size), S_OK);
    // A different handle shows that the font was made anew and not kept.
    EXPECT_NE(list().headerFont(), before);
    EXPECT_EQ(ui::describeFont(list().headerFont()).height, c.height);
    EXPECT_EQ(ui::describeFont(list().bodyFont()).height, c.height);
  }
}

TEST_F(OwnerDrawListTest, RowHeightHasTheWiderMarginOnAPocketPC) {
  MeasureItemRecord pocket;
  MeasureItemRecord phone;
  ui::setPlatformTypeText(u"PocketPC");
  ASSERT_EQ(list().MeasureItem(&pocket), S_OK);
  ui::setPlatformTypeText(u"SmartPhone");
  ASSERT_EQ(list().MeasureItem(&phone), S_OK);
  // The text heights cancel out in the difference, which leaves the two margins. Each is scaled by
  // itself, because scaling their difference could round differently.
  EXPECT_EQ(pocket.itemHeight - phone.itemHeight, ScaleY(10) - ScaleY(5));
  const int lines =
      ui::fontMetrics(list().headerFont()).height + ui::fontMetrics(list().bodyFont()).height;
  // Room is needed for a header line, a body line, the narrower margin and the separator.
  EXPECT_GE(phone.itemHeight, lines + ScaleY(5) + ScaleY(1));
  EXPECT_EQ(list().MeasureItem(nullptr), E_INVALIDARG);
}

TEST_F(OwnerDrawListTest, EmptyTextIsPaintedCentredAndWrappedBelowTheTop) {
  constexpr Colour kInk = rgb(255, 0, 0);
  constexpr Colour kPaper = rgb(0, 0, 255);
  list().SetColours(kInk, kPaper);
  ASSERT_EQ(list().SetEmptyText(u"There is nothing in this list yet, so this text shows instead."),
            S_OK);
  const Rect area = client();
  // The surface starts green, so corners in the paper colour show that the erase filled the whole
  // area.
  ui::ImageSurface surface(area.width(), area.height(), rgb(0, 255, 0));
  EXPECT_EQ(ui::sendMessage(control(), WM_ERASEBKGND, reinterpret_cast<WParam>(&surface.dc()), 0),
            1);

  EXPECT_EQ(surface.pixel(0, 0), kPaper);
  EXPECT_EQ(surface.pixel(area.width() - 1, area.height() - 1), kPaper);
  const InkBounds ink = findInk(surface, area, kInk, kPaper);
  ASSERT_TRUE(ink.any());
  EXPECT_GE(ink.top, ScaleY(10));
  // Ink has to begin within the first line's height below the top margin, so text centred
  // vertically would fail here.
  EXPECT_LT(ink.top, ScaleY(10) + ui::fontMetrics(list().bodyFont()).height);
  // Too long for one line, so it wraps onto a second.
  EXPECT_GT(ink.bottom - ink.top, ui::fontMetrics(list().bodyFont()).height);
  // ink.right is inclusive, so the gap on the right is the width less one less ink.right. The 8
  // pixels allow for glyph shapes and rounding.
  EXPECT_LE(std::abs(ink.left - (area.width() - 1 - ink.right)), 8);  // centred

  EXPECT_EQ(list().SetEmptyText(nullptr), E_INVALIDARG);
}

TEST_F(OwnerDrawListTest, ListErasesNormallyWithRowsOrWithoutEmptyText) {
  constexpr Colour kInk = rgb(255, 0, 0);
  constexpr Colour kPaper = rgb(0, 0, 255);
  list().SetColours(kInk, kPaper);
  struct Case {
    const char* name;
    bool emptyText;
    bool row;
  };
  // Without an empty text first: the list keeps its empty text once it has one.
  for (Case c : {Case{"no empty text", false, false}, Case{"one row", true, true}}) {
    SCOPED_TRACE(c.name);
    list().ClearItems();
    if (c.emptyText) {
      ASSERT_EQ(list().SetEmptyText(u"Nothing here"), S_OK);
    }
    if (c.row) addRows({u"a row"});
    const Rect area = client();
    ui::ImageSurface surface(area.width(), area.height(), rgb(0, 255, 0));
    ui::sendMessage(control(), WM_ERASEBKGND, reinterpret_cast<WParam>(&surface.dc()), 0);
    // Erasing paints only the background. With no empty text, or with a row present, no ink may
    // appear, not even the row's own text.
    EXPECT_FALSE(findInk(surface, area, kInk, kPaper).any());
  }
}

// The row paint at a given screen resolution; the list is made after the resolution is set, as
// its pen and fonts take it then.
void checkTextRowPixels(int dpi) {
  ::setenv("QUORBIT_DPI", std::to_string(dpi).c_str(), 1);
  // The scale has to be reset after the resolution changes and before the window is made, or the
  // list could be built with the old one.
  ResetScaleForTests();
  ListHost host;
  ASSERT_NE(host.CreateTopLevel(u"List"), nullptr);
  TextList& list = host.list;
  ASSERT_EQ(list.CreateList(host.window(), kListControlId), S_OK);
  ASSERT_GE(list.InsertItem(0, u"alpha", 0), 0);
  ASSERT_GE(list.InsertItem(1, u"beta", 0), 0);

  const Colour separator = ui::systemColour(ui::COLOR_BTNFACE);
  constexpr Colour kUntouched = rgb(1, 2, 3);
  // At 96 dpi the line is 1 pixel and the margin 5; at 192 dpi they are 2 and 10.
  const int lineWidth = dpi / 96;  // the pen is ScaleY(1) wide
  const int margin = 5 * dpi / 96;
  Rect whole;
  Rect label;
  // The second row is used so that there are pixels above it, where painting outside the row would
  // show.
  ASSERT_TRUE(ui::listview::itemRect(list.window(), 1, ui::listview::LVIR_BOUNDS, whole));
  ASSERT_TRUE(ui::listview::itemRect(list.window(), 1, ui::listview::LVIR_LABEL, label));
  ASSERT_GT(whole.height(), 2 * lineWidth);

  for (bool selected : {true, false}) {
    SCOPED_TRACE(selected ? "selected" : "not selected");
    const Colour paper = ui::systemColour(selected ? ui::COLOR_HIGHLIGHT : ui::COLOR_WINDOW);
    const Colour ink = ui::systemColour(selected ? ui::COLOR_HIGHLIGHTTEXT : ui::COLOR_WINDOWTEXT);
    // If the two colours were equal, the checks below could not tell the separator from the row's
    // background.
    ASSERT_NE(paper, separator);
    // The surface reaches 4 pixels below the row and starts in a colour of its own, so painting
    // past the bottom edge shows up.
    ui::ImageSurface surface(whole.right, whole.bottom + 4, kUntouched);
    // The record is filled in by hand and the row painted directly, so the selected state comes
    // from itemState and not from the control's selection.
    DrawItemRecord record;
    record.controlId = kListControlId;
    record.itemId = 1;
    record.itemState = selected ? ODS_SELECTED : 0;
    record.item = list.window();
    record.dc = &surface.dc();
    record.rect = whole;
    ASSERT_EQ(list.DrawTextRow(record, u"beta"), S_OK);

    const int middle = (whole.top + whole.bottom) / 2;
    EXPECT_EQ(surface.pixel(whole.left, whole.top), paper);
    EXPECT_EQ(surface.pixel(whole.right - 1, middle), paper);
    // For each column the order downwards is background, separator, untouched surface. At 192 dpi
    // the separator takes the rows bottom - 2 and bottom - 1, and the rectangle's bottom itself
    // lies outside the row.
    for (int x = 0; x < whole.right; ++x) {
      ASSERT_EQ(surface.pixel(x, whole.bottom - lineWidth - 1), paper) << "x " << x;
      for (int y = whole.bottom - lineWidth; y < whole.bottom; ++y) {
        ASSERT_EQ(surface.pixel(x, y), separator) << "x " << x << " y " << y;
      }
      ASSERT_EQ(surface.pixel(x, whole.bottom), kUntouched) << "x " << x;
    }
    EXPECT_EQ(surface.pixel(0, whole.top - 1), kUntouched);  // the row above is left alone

    // The separator is left out of the search, because its colour might count as ink.
    const Rect inside{0, whole.top, whole.right, whole.bottom - lineWidth};
    const InkBounds text = findInk(surface, inside, ink, paper);
    ASSERT_TRUE(text.any());
    EXPECT_GE(text.left, label.left + margin);
    // The slack, 4 pixels at 96 dpi and 8 at 192, allows for the blank space in front of the first
    // glyph.
    EXPECT_LT(text.left, label.left + margin + 4 * lineWidth);
  }
  ui::destroyWindow(host.window());
}

TEST(OwnerDrawListPaint, TextRowHasHighlightColoursWhenSelectedAndTheSeparatorAtTheBottom) {
  for (int dpi : {96, 192}) {
    SCOPED_TRACE(dpi);
    checkTextRowPixels(dpi);
  }
  ::setenv("QUORBIT_DPI", "96", 1);
  // The variable alone is not enough: the scale is reset too, so that later tests measure at 96
  // dpi again.
  ResetScaleForTests();
}

TEST_F(OwnerDrawListTest, TapsAndReturnActivateOnlyARowThatIsThere) {
  addRows({u"alpha", u"beta"});
  Rect row1;
  ASSERT_TRUE(ui::listview::itemRect(control(), 1, ui::listview::LVIR_BOUNDS, row1));

  ui::testing::tap(control(), Point{5, row1.top + 2});
  EXPECT_EQ(list().activated, std::vector<int>{1});
  EXPECT_EQ(list().GetSelectedIndex(), 1);

  ui::testing::tap(control(), Point{5, row1.bottom + 5});  // below the last row
  EXPECT_EQ(list().activated, std::vector<int>{1});

  // The tap below the rows did not clear the selection, so Return still acts on row 1.
  list().activated.clear();
  ui::testing::pressKey(control(), VK_RETURN);
  EXPECT_EQ(list().activated, std::vector<int>{1});

  // Return reported for a row that is not the selected one.
  list().activated.clear();
  ListNotify notify;
  notify.header = NotifyHeader{control(), kListControlId, NM_RETURN};
  // Row 1 is selected while the notification names row 0. Return counts only for the selected row,
  // so nothing is activated.
  notify.item = 0;
  EXPECT_EQ(list().HandleListNotify(&notify.header), 0);
  EXPECT_TRUE(list().activated.empty());

  // This code activates nothing either, but the answer is 1 where Return gave 0.
  NotifyHeader handledOnly{control(), kListControlId, -50};
  EXPECT_EQ(list().HandleListNotify(&handledOnly), 1);
  EXPECT_TRUE(list().activated.empty());
}

TEST_F(OwnerDrawListTest, KeysReachTheControlUnlessTheListConsumesThem) {
  addRows({u"alpha", u"beta", u"carl"});
  list().SelectItem(0);
  ui::testing::pressKey(control(), VK_DOWN);
  EXPECT_EQ(list().GetSelectedIndex(), 1);

  list().consumedKey = VK_DOWN;
  ui::testing::pressKey(control(), VK_DOWN);
  EXPECT_EQ(list().GetSelectedIndex(), 1);
}

// PageUp and PageDown did nothing: the selection moves by the rows one screen of the list shows.
TEST_F(OwnerDrawListTest, PageKeysMoveTheSelectionByAScreen) {
  for (int i = 0; i < 60; ++i) ASSERT_GE(list().InsertItem(i, u"row", 0), 0);
  // The division drops a partly visible row, so a page is the number of whole rows that fit.
  const int page = ui::clientRect(control()).height() / ui::listview::rowHeight(control());
  ASSERT_GT(page, 1);
  // Two pages down from row 0 must stay short of the last row, or the steps below would be cut off
  // at the end.
  ASSERT_LT(2 * page, 60);
  list().SelectItem(0);
  ui::testing::pressKey(control(), VK_NEXT);
  EXPECT_EQ(list().GetSelectedIndex(), page);
  ui::testing::pressKey(control(), VK_NEXT);
  EXPECT_EQ(list().GetSelectedIndex(), 2 * page);
  ui::testing::pressKey(control(), VK_PRIOR);
  EXPECT_EQ(list().GetSelectedIndex(), page);
  // From row 1 a page up would pass the start and stops at row 0; from row 58 a page down stops at
  // row 59, the last.
  list().SelectItem(1);
  ui::testing::pressKey(control(), VK_PRIOR);
  EXPECT_EQ(list().GetSelectedIndex(), 0);
  list().SelectItem(58);
  ui::testing::pressKey(control(), VK_NEXT);
  EXPECT_EQ(list().GetSelectedIndex(), 59);
}

// A list asked to redraw at an interval paints its rows again at each tick with nothing changed.
TEST_F(OwnerDrawListTest, RedrawTimerRepaintsTheRows) {
  addRows({u"alpha", u"beta"});
  ui::show(host.window(), true);
  // Paints still pending from showing the window are worked off before the record is cleared, so
  // what is drawn later comes from the timer.
  ui::testing::repaint(host.window());
  ui::testing::processEvents();
  list().drawn.clear();
  ASSERT_TRUE(list().RedrawEvery(10));
  // The loop ends at the first drawn row. The five seconds only bound the wait when the timer
  // never paints.
  for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
       list().drawn.empty() && std::chrono::steady_clock::now() < end;) {
    ui::testing::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_FALSE(list().drawn.empty());
}

// Moving the selection paints the row it leaves and the row it reaches, and no other.
TEST_F(OwnerDrawListTest, ASelectionStepRepaintsTheTwoRowsItChanged) {
  addRows({u"alpha", u"beta", u"carl", u"dora", u"emil"});
  ui::show(host.window(), true);
  list().SelectItem(1);
  ui::testing::repaint(host.window());
  ui::testing::processEvents();
  list().drawn.clear();
  ui::testing::pressKey(control(), VK_DOWN);
  ui::testing::processEvents();
  // The order of painting does not matter, so the record is sorted. The exact comparison still
  // fails if a row is painted twice.
  std::sort(list().drawn.begin(), list().drawn.end());
  EXPECT_EQ(list().drawn, (std::vector<int>{1, 2}));
}

TEST_F(OwnerDrawListTest, SelectItemByTextFallsBackToTheFirstRow) {
  addRows({u"amy", u"bob", u"carl"});
  struct Case {
    const char16_t* text;
    int selected;
  };
  // The cases build on each other: the empty text keeps row 1 from the case before it, and an
  // unknown text selects row 0. "CARL" finds "carl", so letter case is ignored.
  for (Case c : {Case{u"bob", 1}, Case{u"", 1}, Case{u"nobody", 0}, Case{u"CARL", 2}}) {
    SCOPED_TRACE(testing::PrintToString(std::u16string(c.text)));
    list().SelectItemByText(c.text);  // empty: the selection stays where it was
    EXPECT_EQ(list().GetSelectedIndex(), c.selected);
  }
  list().ClearItems(u"Gone");
  EXPECT_EQ(list().ItemCount(), 0);
  // An empty list reports -1 as its selection and 0 as the record of a row that is not there.
  EXPECT_EQ(list().GetSelectedIndex(), -1);
  EXPECT_EQ(list().GetItemRecord(0), 0);
}

TEST_F(OwnerDrawListTest, RowsKeepTheirRecords) {
  int first = 1;
  int second = 2;
  ASSERT_EQ(list().InsertItem(0, u"first", reinterpret_cast<LParam>(&first)), 0);
  // Inserting at 0 again pushes the first row down to index 1, and its record has to move with it.
  // Index 2 is past the end and gives 0.
  ASSERT_EQ(list().InsertItem(0, u"second", reinterpret_cast<LParam>(&second)), 0);
  EXPECT_EQ(list().GetItemRecord(0), reinterpret_cast<LParam>(&second));
  EXPECT_EQ(list().GetItemRecord(1), reinterpret_cast<LParam>(&first));
  EXPECT_EQ(list().GetItemRecord(2), 0);
}

// Regression: the control outlived its list object and its procedure reached the freed object.
TEST_F(OwnerDrawListTest, ControlOutlivingItsListIsSafe) {
  auto extra = std::make_unique<TextList>();
  // The control is a child of the host window, so it goes away with that window and not with the
  // list object.
  ASSERT_EQ(extra->CreateList(host.window(), kListControlId + 1), S_OK);
  ASSERT_EQ(extra->SetEmptyText(u"empty"), S_OK);
  const WindowHandle orphan = extra->window();
  // Only the list object is destroyed here; the window lives on. The messages that follow must be
  // handled without it, although one asks for the empty text and the other is a key the list would
  // normally see first.
  extra.reset();
  ui::ImageSurface surface(20, 20, rgb(0, 0, 0));
  ui::sendMessage(orphan, WM_ERASEBKGND, reinterpret_cast<WParam>(&surface.dc()), 0);
  ui::sendMessage(orphan, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_TRUE(ui::isWindow(orphan));
}

}  // namespace
