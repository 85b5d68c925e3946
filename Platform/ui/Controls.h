// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Operations on the controls of a window or dialog, as C++ calls on their handles. A call on a
// handle of another kind of control, or on no control, does nothing and returns the "nothing"
// value (false, -1, 0 or an empty text). Indexes count from 0. Thread rules as in Window.h.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "Platform/base/WindowHandle.h"
#include "Platform/ui/Geometry.h"
#include "Platform/ui/Messages.h"

namespace ui {
struct BitmapObject;
using BitmapHandle = BitmapObject*;
}  // namespace ui

namespace ui::edit {
void setLimit(WindowHandle edit, int characters);  // typing and setText stop there
void setReadOnly(WindowHandle edit, bool readOnly);
bool isReadOnly(WindowHandle edit);
void setSelection(WindowHandle edit, int start,
                  int end);  // end -1: to the end; start == end: caret
void selection(WindowHandle edit, int& start, int& end);
// Replaces the selection (or inserts at the caret); undoable by the user when canUndo.
void replaceSelection(WindowHandle edit, std::u16string_view text, bool canUndo = true);
int caret(WindowHandle edit);
void scrollToCaret(WindowHandle edit);
void scrollLines(WindowHandle edit, int lines);
int firstVisibleLine(WindowHandle edit);
}  // namespace ui::edit

namespace ui::button {
void setCheck(WindowHandle box, bool checked);
bool isChecked(WindowHandle box);
}  // namespace ui::button

namespace ui::picture {
void setImage(WindowHandle picture, BitmapHandle image);  // the picture keeps its own copy
}

// List boxes and combo boxes share one set of calls.
namespace ui::choice {
int add(WindowHandle list, std::u16string_view text);  // the new row (sorted lists: its place)
int insert(WindowHandle list, int index, std::u16string_view text);  // -1 appends
bool remove(WindowHandle list, int index);
void clear(WindowHandle list);
int count(WindowHandle list);
int selection(WindowHandle list);                 // -1 for none
bool setSelection(WindowHandle list, int index);  // -1 clears; false for an index out of range
std::u16string itemText(WindowHandle list, int index);
bool setItemData(WindowHandle list, int index, LParam data);
LParam itemData(WindowHandle list, int index);
}  // namespace ui::choice

// The up-down spinner. With a buddy list or combo box it moves the buddy's selection, with a buddy
// edit it writes its position into the edit; it sits at the buddy's right edge.
namespace ui::updown {
void setRange(WindowHandle spinner, int low, int high);
void setPosition(WindowHandle spinner, int position);
int position(WindowHandle spinner);
void setBuddy(WindowHandle spinner, WindowHandle buddy);
}  // namespace ui::updown

// The list view: one column, rows of one fixed height drawn by its parent (WM_MEASUREITEM once,
// and again when its font or its width changes; WM_DRAWITEM for each visible row). Taps and Return reach the parent as WM_NOTIFY (ListNotify
// with NM_CLICK / NM_RETURN).
namespace ui::listview {
inline constexpr std::uint32_t LVIS_FOCUSED = 0x0001;
inline constexpr std::uint32_t LVIS_SELECTED = 0x0002;
inline constexpr std::uint32_t LVNI_ALL = 0x0000;
inline constexpr std::uint32_t LVNI_FOCUSED = 0x0001;
inline constexpr std::uint32_t LVNI_SELECTED = 0x0002;
inline constexpr int LVIR_BOUNDS = 0;
inline constexpr int LVIR_LABEL = 2;

// Inserts a row before index (at its sorted place in a sorted list); the row's index or -1.
int insertItem(WindowHandle list, int index, std::u16string_view text, LParam data);
bool deleteItem(WindowHandle list, int index);
bool deleteAllItems(WindowHandle list);
int itemCount(WindowHandle list);
LParam itemData(WindowHandle list, int index);  // 0 when there is no such row
bool setItemData(WindowHandle list, int index, LParam data);
std::u16string itemText(WindowHandle list, int index);
bool setItemText(WindowHandle list, int index, std::u16string_view text);
// Sets the bits of mask in the row's state to those of state; index -1 means every row. The list
// has single selection: selecting a row deselects the others, focusing one unfocuses the others.
bool setItemState(WindowHandle list, int index, std::uint32_t state, std::uint32_t mask);
std::uint32_t itemState(WindowHandle list, int index, std::uint32_t mask);
// The first row after start (-1: from the top) with the LVNI_ flags, or -1.
int nextItem(WindowHandle list, int start, std::uint32_t flags);
// The first row after start whose text equals text ignoring case, or -1.
int findItem(WindowHandle list, int start, std::u16string_view text);
// The row's rectangle in the list's client area; false for no such row.
bool itemRect(WindowHandle list, int index, int part, Rect& rect);
int hitTest(WindowHandle list, Point point);  // the row at point, or -1
bool ensureVisible(WindowHandle list, int index, bool partialOk);
int topIndex(WindowHandle list);
// Scrolls the rows so that row index is at the top, as far as the rows below it allow.
void setTopIndex(WindowHandle list, int index);
// The last row is in view: the rows are scrolled as far down as they go.
bool scrolledToEnd(WindowHandle list);
int rowHeight(WindowHandle list);
// While off, changes are not painted; turning it back on repaints.
void setRedraw(WindowHandle list, bool redraw);
void redrawItems(WindowHandle list, int first, int last);
void setBackgroundColour(WindowHandle list, Colour colour);
Colour backgroundColour(WindowHandle list);
// Text in colour above the rows, outside the part that scrolls (the rows keep their indexes and
// rectangles), on as many lines as the list's width needs, up to three; an empty text removes it.
void setNotice(WindowHandle list, std::u16string_view text, Colour colour);
std::u16string notice(WindowHandle list);
}  // namespace ui::listview

// The HTML view. A document is built with addText calls and shown at endOfSource. Link taps reach
// the parent as WM_NOTIFY with NM_HOTSPOT (HotSpotNotify) and never navigate the view.
namespace ui::html {
void clear(WindowHandle view);
void addText(WindowHandle view, std::u16string_view html);
void endOfSource(WindowHandle view);
std::u16string plainText(WindowHandle view);                    // what the view shows, as text
bool hasImage(WindowHandle view, std::u16string_view address);  // the image has arrived
// With fit on, a picture larger than the view is shown scaled down smoothly to fit it whole, and
// the view never scrolls; a smaller one keeps its size. Off (the default), pictures are shown
// pixel for pixel and the view scrolls to reach all of them.
void setPicturesFit(WindowHandle view, bool fit);
bool picturesFit(WindowHandle view);
// The size the arrived image at address is shown at, in logical pixels; 0 x 0 until it arrives.
Size shownImageSize(WindowHandle view, std::u16string_view address);
// How far the page reaches beyond the view, in pixels across and down (0 when it fits).
Size pageOverflow(WindowHandle view);
// Images with http or https addresses are fetched off the user-interface thread, without
// credentials and at most 4 MB each, and shown once they arrive. The loader returns the encoded
// image (empty when it cannot be had); by default it downloads through the HTTP layer. Tests
// replace it; an empty function puts the default back.
using ImageLoader = std::function<std::string(std::u16string_view address)>;
void setImageLoader(ImageLoader loader);
}  // namespace ui::html
