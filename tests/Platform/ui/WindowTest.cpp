// SPDX-License-Identifier: GPL-3.0-or-later
// Top-level windows, the list view, menus and the HTML view.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Platform/res/Resources.h"
#include "Platform/ui/Controls.h"
#include "Platform/ui/DeviceContext.h"
#include "Platform/ui/Menu.h"
#include "Platform/ui/Screen.h"
#include "Platform/ui/TestDriver.h"
#include "Platform/ui/Window.h"
#include "Platform/ui/WindowRecord.h"
#include "tests/support/LargeBody.h"
#include "tests/support/TestServer.h"

namespace {

using namespace ui::listview;

struct Host {
  std::vector<MessageId> messages;
  std::vector<int> drawnRows;
  std::vector<std::pair<int, int>> notices;  // code, item
  std::vector<std::pair<int, int>> moves;    // the selection moved, the rows scrolled: code, item
  std::u16string hotSpot;
  std::vector<std::pair<int, int>> commands;  // control id, notification code
  WindowHandle colouredStatic = nullptr;
  bool refuseClose = false;
  // The list geometry in the tests rests on this: row n covers y from 20n up to, but not
  // including, 20n + 20 while the list is not scrolled.
  int rowHeight = 20;
};

// Points at the state of the running test's fixture, since the procedure is a plain function. It
// must be set before a window exists and stay valid until that window is gone.
Host* host = nullptr;

LResult hostProcedure(WindowHandle window, MessageId message, WParam wParam, LParam lParam) {
  host->messages.push_back(message);
  switch (message) {
    case WM_CLOSE:
      if (host->refuseClose) return 0;
      break;
    case WM_COMMAND:
      host->commands.emplace_back(loWord(wParam), hiWord(wParam));
      return 0;
    case WM_CTLCOLORSTATIC:
      host->colouredStatic = reinterpret_cast<WindowHandle>(lParam);
      return 0;
    case WM_MEASUREITEM:
      reinterpret_cast<MeasureItemRecord*>(lParam)->itemHeight = host->rowHeight;
      return 1;
    case WM_DRAWITEM:
      host->drawnRows.push_back(reinterpret_cast<DrawItemRecord*>(lParam)->itemId);
      return 1;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NotifyHeader*>(lParam);
      if (header->code == NM_HOTSPOT) {
        host->hotSpot = std::u16string(reinterpret_cast<const HotSpotNotify*>(lParam)->target);
      } else if (header->code == LVN_ITEMCHANGED || header->code == LVN_ENDSCROLL) {
        host->moves.emplace_back(header->code, reinterpret_cast<const ListNotify*>(lParam)->item);
      } else {
        host->notices.emplace_back(header->code, reinterpret_cast<const ListNotify*>(lParam)->item);
      }
      return 0;
    }
    default:
      break;
  }
  return ui::defaultWindowProc(window, message, wParam, lParam);
}

class WindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(res::load(std::string(QUORBIT_BIN_DIR) + "/QuorbitRes.rcc"));
    ASSERT_TRUE(ui::initialize());
  }
  void SetUp() override {
    // Must come before createWindow: WM_CREATE arrives while the window is being made, and the
    // procedure uses host at once.
    host = &state;
    window = ui::createWindow(u"test", hostProcedure, nullptr);
    ASSERT_NE(window, nullptr);
  }
  void TearDown() override {
    // Some tests destroy the window themselves. It has to go here at the latest, while state,
    // which the procedure writes to, still exists.
    if (ui::isWindow(window)) ui::destroyWindow(window);
    ui::testing::processEvents();
  }
  // The list is a child of the host window, so its notices and its requests to measure and draw
  // rows reach hostProcedure. The height sets how many rows show: 60 holds three of 20.
  WindowHandle makeList(int height) {
    return ui::createControl(window, ui::ControlKind::ListView, 650, Rect{0, 0, 200, height}, 0);
  }
  Host state;
  WindowHandle window = nullptr;
};

TEST_F(WindowTest, CreateThenSizeAndAnUnhandledCloseDestroys) {
  ASSERT_GE(state.messages.size(), 2u);
  EXPECT_EQ(state.messages[0], WM_CREATE);
  state.refuseClose = true;
  ui::sendMessage(window, WM_CLOSE, 0, 0);
  EXPECT_TRUE(ui::isWindow(window));
  state.refuseClose = false;
  ui::sendMessage(window, WM_CLOSE, 0, 0);
  // No events are processed in between: the default handling destroys the window within the send
  // itself.
  EXPECT_FALSE(ui::isWindow(window));
  EXPECT_EQ(state.messages.back(), WM_DESTROY);
}

// A timer sends WM_TIMER with its id until it is killed or its window goes.
TEST_F(WindowTest, TimersTickUntilKilled) {
  // Counts the ticks since the test began, whatever the timer id; later waits must therefore ask
  // for more than the count so far.
  const auto ticks = [&] {
    return std::count(state.messages.begin(), state.messages.end(), WM_TIMER);
  };
  const auto waitFor = [&](long count) {
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
         ticks() < count && std::chrono::steady_clock::now() < end;) {
      // Ticks are delivered only while events are processed, so sleeping alone would never raise
      // the count. The wait gives up after five seconds.
      ui::testing::processEvents();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return ticks() >= count;
  };
  ASSERT_TRUE(ui::setTimer(window, 7, 10));
  EXPECT_TRUE(waitFor(3));
  ASSERT_TRUE(ui::killTimer(window, 7));
  // Read after the kill, so a tick that came just before it is not held against it. The 40 ms
  // below are four periods of 10 ms, enough for a live timer to show itself.
  const long killed = ticks();
  std::this_thread::sleep_for(std::chrono::milliseconds(40));
  ui::testing::processEvents();
  EXPECT_EQ(ticks(), killed);
  EXPECT_FALSE(ui::killTimer(window, 7));
  // A timer set again replaces the one of the same id, and goes with its window.
  ASSERT_TRUE(ui::setTimer(window, 8, 10));
  ASSERT_TRUE(ui::setTimer(window, 8, 10));
  // One tick beyond the old total is enough to show that the timer set twice is running.
  EXPECT_TRUE(waitFor(killed + 1));
  ui::destroyWindow(window);
  EXPECT_FALSE(ui::setTimer(window, 8, 10));
}

TEST_F(WindowTest, TitleFocusAndClipboard) {
  EXPECT_TRUE(ui::setText(window, u"Quorbit – alice"));
  EXPECT_EQ(ui::text(window), u"Quorbit – alice");
  WindowHandle edit = ui::createControl(window, ui::ControlKind::Edit, 651, Rect{0, 0, 100, 24}, 0);
  ui::setFocus(edit);
  EXPECT_EQ(ui::focus(), edit);
  EXPECT_TRUE(ui::setClipboardText(u"ünïcode ✓"));
  EXPECT_EQ(ui::clipboardText(), u"ünïcode ✓");
}

TEST_F(WindowTest, WindowPictureShowsTheControls) {
  ui::createControl(window, ui::ControlKind::Button, 1, Rect{10, 10, 110, 40}, 0, u"Press");
  // The empty u literal makes the whole joined literal UTF-16; this works only while
  // QUORBIT_BIN_DIR expands to a string literal.
  const std::u16string path = u"" QUORBIT_BIN_DIR "/window-picture-test.png";
  ASSERT_TRUE(ui::saveWindowPicture(window, path));
  ui::BitmapHandle picture = ui::loadBitmapFile(path);
  ASSERT_NE(picture, nullptr);
  // The picture covers the client area, without the window's frame.
  EXPECT_EQ(ui::bitmapSize(picture),
            (Size{ui::clientRect(window).width(), ui::clientRect(window).height()}));
  ui::deleteBitmap(picture);
}

TEST_F(WindowTest, ListViewRowsStatesAndGeometry) {
  WindowHandle list = makeList(100);
  // The style must be set before the rows go in: each is inserted at 0, yet the sorting decides
  // its place, giving Alice, bob, carol.
  ui::setWindowStyle(list, ui::windowStyle(list) | ui::LVS_SORTASCENDING);
  for (const char16_t* name : {u"carol", u"Alice", u"bob"}) {
    insertItem(list, 0, name, reinterpret_cast<LParam>(name));
  }
  ASSERT_EQ(itemCount(list), 3);
  EXPECT_EQ(itemText(list, 0), u"Alice");
  EXPECT_EQ(itemText(list, 2), u"carol");
  // The search starts before the first row with -1 and ignores case; -1 as a result means no
  // match.
  EXPECT_EQ(findItem(list, -1, u"BOB"), 1);
  EXPECT_EQ(findItem(list, -1, u"dave"), -1);

  setItemState(list, 0, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  // Selecting row 2 takes the selection away from row 0, without row 0 being cleared by hand.
  setItemState(list, 2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  EXPECT_EQ(nextItem(list, -1, LVNI_SELECTED), 2) << "single selection";
  EXPECT_EQ(itemState(list, 0, LVIS_SELECTED), 0u);

  Rect row;
  ASSERT_TRUE(itemRect(list, 1, LVIR_BOUNDS, row));
  // Row 1 spans 20 to 40. The right edge is compared with itself, which leaves the width open.
  EXPECT_EQ(row, (Rect{0, 20, row.right, 40}));
  EXPECT_EQ(hitTest(list, Point{5, 45}), 2);
  // y 45 falls in row 2, from 40 to 60; y 75 is inside the list of 100 but below its last row, so
  // it hits nothing.
  EXPECT_EQ(hitTest(list, Point{5, 75}), -1);
  EXPECT_FALSE(itemRect(list, 3, LVIR_BOUNDS, row));
}

TEST_F(WindowTest, ListViewPaintsOnlyVisibleRowsAndScrollsToEnsureVisible) {
  WindowHandle list = makeList(60);  // three rows of 20
  for (int i = 0; i < 500; ++i) insertItem(list, i, u"row", i);
  // Lets painting caused by the insertions happen first, so that after the clear only the rows of
  // the forced repaint are counted.
  ui::testing::processEvents();
  state.drawnRows.clear();
  ui::testing::repaint(list);
  ASSERT_FALSE(state.drawnRows.empty());
  // Three rows fit in 60; the fourth allows for one that is partly visible.
  EXPECT_LE(state.drawnRows.size(), 4u);

  ensureVisible(list, 400, false);
  // With three rows in view and row 400 among them, the top row is 398 or later; 397 leaves one
  // row to spare.
  EXPECT_GE(topIndex(list), 397);
  Rect row;
  itemRect(list, 400, LVIR_BOUNDS, row);
  EXPECT_GE(row.top, 0);
  EXPECT_LE(row.bottom, 60);
}

// The owner hears of each move of the selection (with the selected row) and of the rows' scroll
// position, whether a key, a call or the scroll bar moved them.
TEST_F(WindowTest, ListViewTellsItsParentOfSelectionAndScrollMoves) {
  WindowHandle list = makeList(60);  // three rows of 20
  for (int i = 0; i < 10; ++i) insertItem(list, i, u"row", i);
  state.moves.clear();
  setItemState(list, 1, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  EXPECT_EQ(state.moves, (std::vector<std::pair<int, int>>{{LVN_ITEMCHANGED, 1}}));
  state.moves.clear();
  setTopIndex(list, 4);
  EXPECT_EQ(topIndex(list), 4);
  EXPECT_EQ(state.moves, (std::vector<std::pair<int, int>>{{LVN_ENDSCROLL, -1}}));
  EXPECT_FALSE(scrolledToEnd(list));
  setTopIndex(list, 50);  // as far as the rows go
  EXPECT_EQ(topIndex(list), 7);
  EXPECT_TRUE(scrolledToEnd(list));
}

// A scroll moves what is drawn: a step down paints the row coming into view, a page the rows of
// the new page, and a selection moved by index across a long list keeps one selected row.
TEST_F(WindowTest, ListViewScrollPaintsOnlyTheRowsComingIntoView) {
  WindowHandle list = makeList(60);  // three rows of 20
  for (int i = 0; i < 2000; ++i) insertItem(list, i, u"row", i);
  ui::show(window, true);
  ui::testing::repaint(list);
  ui::testing::processEvents();
  const auto drawnAfter = [&](auto&& step) {
    ui::testing::processEvents();
    state.drawnRows.clear();
    step();
    ui::testing::processEvents();
    std::vector<int> drawn = state.drawnRows;
    std::sort(drawn.begin(), drawn.end());
    drawn.erase(std::unique(drawn.begin(), drawn.end()), drawn.end());
    return drawn;
  };
  EXPECT_EQ(drawnAfter([&] { ensureVisible(list, 3, false); }), (std::vector<int>{3}));
  EXPECT_EQ(drawnAfter([&] { ensureVisible(list, 0, false); }), (std::vector<int>{0}));
  EXPECT_EQ(drawnAfter([&] { ensureVisible(list, 1000, false); }),
            (std::vector<int>{998, 999, 1000}));

  setItemState(list, 1999, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  ui::testing::pressKey(list, VK_UP);
  EXPECT_EQ(nextItem(list, -1, LVNI_SELECTED), 1998);
  EXPECT_EQ(nextItem(list, 1998, LVNI_SELECTED), -1);
  EXPECT_EQ(itemState(list, 1999, LVIS_SELECTED | LVIS_FOCUSED), 0u);
  deleteItem(list, 0);
  EXPECT_EQ(nextItem(list, -1, LVNI_FOCUSED), 1997) << "the mark follows its row";
  setItemState(list, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
  EXPECT_EQ(nextItem(list, -1, LVNI_SELECTED), -1);
}

// The notice above the rows takes as many lines as its text needs at the list's width (up to
// three), and gives them back when the list grows wider or the notice goes.
TEST_F(WindowTest, ListViewNoticeTakesTheLinesItsTextNeeds) {
  WindowHandle list = makeList(100);
  for (int i = 0; i < 3; ++i) insertItem(list, i, u"row", i);
  ui::show(window, true);
  const auto rowsTop = [&] {
    ui::testing::processEvents();
    return static_cast<QAbstractScrollArea*>(list->widget.data())->viewport()->geometry().top();
  };
  setNotice(list, u"Short", 0);
  const int oneLine = rowsTop();
  ASSERT_GT(oneLine, 0);
  const std::u16string longer =
      u"This notice is far too long for one line of a list two hundred pixels wide, so it wraps.";
  setNotice(list, longer, 0);
  EXPECT_GT(rowsTop(), oneLine + oneLine / 2) << "more lines than one";
  EXPECT_EQ(notice(list), longer);
  ASSERT_TRUE(ui::moveWindow(list, Rect{0, 0, 2000, 100}));
  EXPECT_EQ(rowsTop(), oneLine) << "one line once the list is wide enough";
  setNotice(list, u"", 0);
  EXPECT_EQ(rowsTop(), 0);
}

TEST_F(WindowTest, ListViewTapsAndReturnNotifyTheParent) {
  WindowHandle list = makeList(100);
  for (int i = 0; i < 3; ++i) insertItem(list, i, u"row", i);
  // y 25 lies in row 1. The single notice also shows that the change of selection is not reported
  // as a notice of its own.
  ui::testing::tap(list, Point{10, 25});
  ASSERT_EQ(state.notices.size(), 1u);
  EXPECT_EQ(state.notices[0], std::make_pair(NM_CLICK, 1));
  EXPECT_EQ(nextItem(list, -1, LVNI_SELECTED), 1);

  // The keys are given to the window and still reach the list. Down moves from row 1 to row 2
  // without a notice, so Return is the second one and names row 2.
  ui::testing::pressKey(window, VK_DOWN);
  ui::testing::pressKey(window, VK_RETURN);
  ASSERT_EQ(state.notices.size(), 2u);
  EXPECT_EQ(state.notices[1], std::make_pair(NM_RETURN, 2));
}

// The procedure that was in place before the subclassing. It is at file level because a lambda
// must capture nothing to serve as a plain function pointer.
LResult (*listDefault)(WindowHandle, MessageId, WParam, LParam) = nullptr;
int keysSeen = 0;

TEST_F(WindowTest, SubclassedListConsumesKeysOrPassesThemOn) {
  WindowHandle list = makeList(100);
  for (int i = 0; i < 3; ++i) insertItem(list, i, u"row", i);
  // Starts in the middle row, so that a move either way would show.
  setItemState(list, 1, LVIS_SELECTED, LVIS_SELECTED);
  keysSeen = 0;
  listDefault = ui::subclassWindow(list, [](WindowHandle w, MessageId m, WParam wp, LParam lp) {
    if (m == WM_KEYDOWN) {
      ++keysSeen;
      // Typed as LResult because both returns of the lambda must have the same type for its result
      // to be deduced.
      if (wp == VK_DOWN) return LResult{0};  // taken: the control's own handling must not run
    }
    return ui::callWindowProc(listDefault, w, m, wp, lp);
  });
  ui::setFocus(list);
  ui::testing::pressKey(window, VK_DOWN);
  // Still row 1: the Down key was counted but never reached the list's own procedure.
  EXPECT_EQ(nextItem(list, -1, LVNI_SELECTED), 1);
  ui::testing::pressKey(window, VK_UP);
  EXPECT_EQ(nextItem(list, -1, LVNI_SELECTED), 0) << "a key passed on moves the selection";
  EXPECT_EQ(keysSeen, 2);
}

TEST_F(WindowTest, MenuItemsByCommandAndPosition) {
  // A menu of our own making, edited the way the main window edits its view menu.
  WindowHandle bar = ui::createMenuBar(window, 403, false);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(ui::softKeyMenu(bar, IDOK), nullptr);
  EXPECT_TRUE(ui::setSoftKeyText(bar, IDCANCEL, u"Back"));
  EXPECT_EQ(ui::softKeyText(bar, IDCANCEL), u"Back");
  EXPECT_FALSE(ui::setSoftKeyText(bar, 77, u"x"));

  state.messages.clear();
  EXPECT_TRUE(ui::testing::pressSoftKey(window, 0));
  EXPECT_EQ(state.messages.back(), WM_COMMAND);
  // The bar is addressed by command here and by position in pressSoftKey; IDOK is the key at
  // position 0, so the same press now fails.
  ui::enableSoftKey(bar, IDOK, false);
  EXPECT_FALSE(ui::testing::pressSoftKey(window, 0));
}

TEST_F(WindowTest, EditSelectionReplaceAndReadOnly) {
  WindowHandle edit =
      ui::createControl(window, ui::ControlKind::Edit, 651, Rect{0, 0, 200, 24}, 0, u"hello world");
  // An end of -1 means the end of the text, so the selection runs from 6 to 11 and covers "world".
  // Replacing it with five letters leaves the caret at 6 + 5 = 11.
  ui::edit::setSelection(edit, 6, -1);
  int start = 0, end = 0;
  ui::edit::selection(edit, start, end);
  EXPECT_EQ(start, 6);
  EXPECT_EQ(end, 11);
  ui::edit::replaceSelection(edit, u"there");
  EXPECT_EQ(ui::text(edit), u"hello there");
  EXPECT_EQ(ui::edit::caret(edit), 11);
  EXPECT_EQ(state.commands.back(), std::make_pair(651, int(EN_CHANGE)));

  ui::edit::setReadOnly(edit, true);
  ui::testing::typeText(edit, u"!");
  EXPECT_EQ(ui::text(edit), u"hello there");

  WindowHandle multi = ui::createControl(window, ui::ControlKind::Edit, 653, Rect{0, 30, 200, 90},
                                         ui::kStyleMultiLine);
  // The line break counts as one character: a, b, the break, c and d make five, and the rest of
  // the typed text is dropped.
  ui::edit::setLimit(multi, 5);
  ui::testing::typeText(multi, u"ab\ncdefg");
  EXPECT_EQ(ui::text(multi), u"ab\ncd");
}

TEST_F(WindowTest, ChoicesSpinnerCheckBoxAndPicture) {
  WindowHandle list = ui::createControl(window, ui::ControlKind::ListBox, 660, Rect{0, 0, 150, 30},
                                        ui::LVS_SORTASCENDING);
  for (const char16_t* text : {u"30 minutes", u"2 minutes", u"15 minutes"}) {
    // add returns where the sorted entry landed, so the data goes to the right one. As text, 15
    // comes before 2 and 2 before 30; entry 2 is therefore "30 minutes", with its length of 10.
    ui::choice::setItemData(list, ui::choice::add(list, text), std::u16string(text).size());
  }
  EXPECT_EQ(ui::choice::itemText(list, 0), u"15 minutes");
  EXPECT_EQ(ui::choice::itemData(list, 2), 10);
  EXPECT_EQ(ui::choice::selection(list), -1);
  EXPECT_FALSE(ui::choice::setSelection(list, 3));

  WindowHandle spinner =
      ui::createControl(window, ui::ControlKind::UpDown, 662, Rect{0, 0, 10, 10}, ui::kStyleWrap);
  // Ties the spinner to the list: it is placed at the list's right edge, and its arrows move the
  // list's selection.
  ui::updown::setBuddy(spinner, list);
  EXPECT_EQ(ui::rectInParent(spinner).right, ui::rectInParent(list).right);
  ui::choice::setSelection(list, 2);
  ui::testing::processEvents();
  // Read after the events, because the spinner no longer has the rectangle it was created with.
  // Taps count from its own corner: near the right edge is forward, near the left is back.
  const Rect arrows = ui::rectInParent(spinner);
  ui::testing::tap(spinner, Point{arrows.width() - 2, 5});  // forward from the last entry wraps
  EXPECT_EQ(ui::choice::selection(list), 0);
  EXPECT_EQ(state.commands.back(), std::make_pair(660, int(LBN_SELCHANGE)));
  // Back from entry 0 wraps to 2, and the spinner's position follows the list's selection.
  ui::testing::tap(spinner, Point{2, 5});
  EXPECT_EQ(ui::updown::position(spinner), 2);

  WindowHandle combo =
      ui::createControl(window, ui::ControlKind::ComboBox, 661, Rect{0, 40, 150, 64}, 0);
  ui::choice::add(combo, u"b");
  // Without the sort style the given index counts: "a" goes in front of "b". Adding entries
  // selects none of them.
  ui::choice::insert(combo, 0, u"a");
  EXPECT_EQ(ui::choice::count(combo), 2);
  EXPECT_EQ(ui::choice::selection(combo), -1);
  ui::choice::setSelection(combo, 1);
  EXPECT_EQ(ui::choice::itemText(combo, ui::choice::selection(combo)), u"b");

  WindowHandle box =
      ui::createControl(window, ui::ControlKind::CheckBox, 670, Rect{0, 70, 150, 94}, 0, u"Sounds");
  ui::testing::tap(box, Point{5, 5});
  EXPECT_TRUE(ui::button::isChecked(box));
  EXPECT_EQ(state.commands.back(), std::make_pair(670, int(BN_CLICKED)));

  WindowHandle picture = ui::createControl(window, ui::ControlKind::Picture, 680,
                                           Rect{0, 100, 50, 150}, ui::kStyleNotify);
  ui::testing::tap(picture, Point{10, 10});
  EXPECT_EQ(state.commands.back(), std::make_pair(680, int(STN_CLICKED)));

  WindowHandle label = ui::createControl(window, ui::ControlKind::Label, 622,
                                         Rect{0, 160, 150, 180}, 0, u"grey text");
  ui::testing::repaint(label);
  EXPECT_EQ(state.colouredStatic, label) << "the parent picks a static's colour";
}

TEST_F(WindowTest, HtmlLinkTapBecomesAHotSpotAndNeverNavigates) {
  WindowHandle view =
      ui::createControl(window, ui::ControlKind::Html, 700, Rect{0, 0, 200, 200}, 0);
  // The paragraph stays open across two calls, so the source may come in pieces, and endOfSource
  // closes it. The address holds a space and an escaped ampersand, to show that the target arrives
  // unescaped but otherwise unchanged.
  ui::html::addText(view, u"<p>see <a href=\"http://example.invalid/a b?x=1&amp;y\">this</a>");
  ui::html::addText(view, u" and <a href=\"@alice\">@alice</a></p>");
  ui::html::endOfSource(view);
  // Kept to compare after the taps: the same text at the end shows that no link replaced the page.
  const std::u16string before = ui::html::plainText(view);
  EXPECT_EQ(before, u"see this and @alice");
  EXPECT_TRUE(ui::testing::tapLink(view, u"@alice"));
  EXPECT_EQ(state.hotSpot, u"@alice");
  EXPECT_TRUE(ui::testing::tapLink(view, u"http://example.invalid/a b?x=1&y"));
  EXPECT_EQ(state.hotSpot, u"http://example.invalid/a b?x=1&y");
  EXPECT_FALSE(ui::testing::tapLink(view, u"@bob"));
  EXPECT_EQ(ui::html::plainText(view), before);
}

TEST_F(WindowTest, HtmlPicturesArriveFromTheLoaderOffTheUiThread) {
  // Shared with the loader's threads, which may still be finishing a call when the test ends.
  struct Seen {
    std::atomic<int> calls{0};
    std::atomic<bool> offUiThread{false};
  };
  const auto seen = std::make_shared<Seen>();
  ui::html::setImageLoader([seen](std::u16string_view address) {
    // Stored before calls is raised, so whoever sees the count of 2 also sees the thread flag.
    seen->offUiThread = !ui::isUiThread();
    const std::string_view png = res::image(900);
    // An empty answer stands for a picture that could not be had, and the view then holds no image
    // for that address.
    std::string answer =
        address == u"http://127.0.0.1:8180/photo/show/thumb/a1" ? std::string(png) : std::string();
    ++seen->calls;
    return answer;
  });
  WindowHandle view =
      ui::createControl(window, ui::ControlKind::Html, 700, Rect{0, 0, 200, 200}, 0);
  ui::html::addText(view,
                    u"<img src=\"http://127.0.0.1:8180/photo/show/thumb/a1\">"
                    u"<img src=\"http://127.0.0.1:8180/missing.png\">");
  ui::html::endOfSource(view);
  // Generous: the loader's threads may be slow to start on a busy machine.
  for (int i = 0;
       i < 2000 && !(seen->calls.load() >= 2 &&
                     ui::html::hasImage(view, u"http://127.0.0.1:8180/photo/show/thumb/a1"));
       ++i) {
    // Answers reach the view as events are processed. The loop waits for both calls and for the
    // picture to arrive, up to 2000 rounds of 5 ms.
    ui::testing::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ui::testing::processEvents();
  EXPECT_TRUE(ui::html::hasImage(view, u"http://127.0.0.1:8180/photo/show/thumb/a1"));
  EXPECT_FALSE(ui::html::hasImage(view, u"http://127.0.0.1:8180/missing.png"));
  EXPECT_EQ(seen->calls.load(), 2)
      << "each picture is asked for once, also after the page is laid out again";
  EXPECT_TRUE(seen->offUiThread.load());
  // The loader is not tied to this view, so it is removed to keep later tests from calling it.
  ui::html::setImageLoader({});
}

// The view's own loader took a picture's whole body into a file and only then looked at its size:
// a picture that never ends filled the disk. The download stops once 4 MB have come.
TEST_F(WindowTest, HtmlPictureDownloadsStopAtFourMegabytes) {
  testing_support::TestServer server;
  const std::string png(res::image(900));
  server.server().Get("/small.png", [png](const httplib::Request&, httplib::Response& response) {
    response.set_content(png, "image/png");
  });
  auto large = std::make_shared<testing_support::LargeBodyRecord>();
  testing_support::serveLargePicture(server.server(), "/large.png", 64 * 1024 * 1024,
                                     testing_support::BodyLength::Unnamed, large);
  server.start();
  ui::html::setImageLoader({});
  const std::u16string small = server.url16("/small.png");
  WindowHandle view =
      ui::createControl(window, ui::ControlKind::Html, 701, Rect{0, 0, 200, 200}, 0);
  ui::html::addText(
      view, u"<img src=\"" + small + u"\"><img src=\"" + server.url16("/large.png") + u"\">");
  ui::html::endOfSource(view);
  for (int i = 0; i < 2000 && !(ui::html::hasImage(view, small) &&
                                (large->clientLeft.load() || large->finished.load()));
       ++i) {
    ui::testing::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ui::testing::processEvents();
  EXPECT_TRUE(ui::html::hasImage(view, small));
  EXPECT_FALSE(ui::html::hasImage(view, server.url16("/large.png")));
  EXPECT_EQ(large->requests.load(), 1);
  EXPECT_TRUE(large->clientLeft.load());
  EXPECT_FALSE(large->finished.load()) << "the whole body was read";
  // Its loader threads end with it, before the server goes.
  ui::destroyWindow(view);
}

}  // namespace
