// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one list control of the program: a single-column list view with owner-drawn rows of one
// fixed height. The list keeps no rows of its own; each row's item data points at the record it
// shows (owned elsewhere) or its text is the label. The list owns its two fonts, the separator
// pen, an optional image list and the text painted while there are no rows.
//
// A subclass overrides:
//   ActivateItem - a row was tapped, or Return was pressed on the selected row.
//   DrawItem     - paints one row (simple text lists call DrawTextRow).
// A subclass may override:
//   MeasureItem  - the row height; the base gives a header line and a body line with margins.
//   KeyDown      - a key went down in the list; a success result consumes it. The base consumes
//                  none.
//   AccessibleText - what a screen reader reads for a row; the base reads the row's label text.
//   ViewMoved    - the selection moved or the rows scrolled; the base does nothing.
// A subclass must not touch:
//   ListProcedure and the attach steps - the binding between the control and this object; the
//   control's user data holds the object and its previous procedure does the rest.
//
// The host contract: a window or dialog holding the list passes each of its messages to
// RouteParentMessage first, and returns its result when it was handled. That sends draw-item and
// measure-item to the list, the list's notifications to HandleListNotify, the focus to the list
// and makes the list fill the parent on every resize. A dialog passes its commands to
// RouteDialogCommand for OK and Cancel unless it gives them a meaning of its own.
//
// User-interface thread only.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Platform/base/Result.h"
#include "Platform/base/WindowHandle.h"
#include "Platform/ui/DeviceContext.h"
#include "Platform/ui/Handles.h"
#include "Platform/ui/Menu.h"
#include "Platform/ui/Messages.h"
#include "Platform/ui/Window.h"

// The control id of every list in the program's windows and dialogs.
inline constexpr int kListControlId = 650;

class OwnerDrawList {
 public:
  OwnerDrawList();
  virtual ~OwnerDrawList();
  OwnerDrawList(const OwnerDrawList&) = delete;
  OwnerDrawList& operator=(const OwnerDrawList&) = delete;

  virtual void ActivateItem(int index) = 0;
  virtual HRESULT DrawItem(const DrawItemRecord& record) = 0;
  virtual HRESULT MeasureItem(MeasureItemRecord* record);
  virtual HRESULT KeyDown(int virtualKey, LParam keyData);
  virtual std::u16string AccessibleText(int index) const;
  virtual void ViewMoved();

  // Creates the list view on parent with the given id and attaches to it. E_FAIL when no control
  // results.
  HRESULT CreateList(WindowHandle parent, int controlId, std::uint32_t extraStyles = 0);
  // Takes over a list view that a dialog template holds. E_FAIL when the handle is not a window.
  HRESULT AttachList(WindowHandle list);

  // The timer of RedrawEvery on the list's control.
  static constexpr std::uintptr_t kRedrawTimer = 1;
  // Repaints the rows every milliseconds from now on (texts that change with the clock); false
  // when the list has no control.
  bool RedrawEvery(unsigned milliseconds);

  // Font sizes in points, negated (the header font is bold). Remakes the fonts when attached.
  HRESULT SetFontSizes(std::int32_t headerSize, std::int32_t bodySize);
  // The colours of the empty text and of the list's background.
  void SetColours(Colour text, Colour background);
  // (Re)makes both fonts from the sizes; each replaces the one before it.
  HRESULT MakeFonts();

  // The row's item data, or 0 when there is no such row.
  LParam GetItemRecord(int index) const;
  // The new row's index (its sorted place in a sorted list), or -1.
  int InsertItem(int index, std::u16string_view text, LParam record);
  bool DeleteItem(int index);
  int ItemCount() const;
  // Selects and focuses the row and scrolls it fully into view.
  void SelectItem(int index);
  // Selects the first row whose label is text, or row 0 when none is; an empty text does nothing.
  void SelectItemByText(std::u16string_view text);
  // The first selected row, or -1.
  int GetSelectedIndex() const;
  // E_INVALIDARG without a text; keeps its own copy.
  HRESULT SetEmptyText(const char16_t* text);
  // Sets the empty text first when one is given, then removes every row.
  void ClearItems(const char16_t* text = nullptr);
  // While off, changes are not painted; turning it back on repaints.
  void SetRedraw(bool redraw);

  // Paints a one-line row: the text in the bold font, highlight colours when the row is selected,
  // the separator line at the row's bottom.
  HRESULT DrawTextRow(const DrawItemRecord& record, std::u16string_view text);
  // The separator line at the bottom of record's row, from the left edge to right.
  void DrawSeparator(ui::DeviceContext& dc, const DrawItemRecord& record, int right) const;
  // The parent's answer to a WM_NOTIFY from the list.
  LResult HandleListNotify(const NotifyHeader* notification);

  // The host contract for the parent's messages (see the top of this file).
  LResult RouteParentMessage(WindowHandle parent, MessageId message, WParam wParam, LParam lParam,
                             bool& handled);
  // OK ends the dialog on a Pocket PC and activates the selected row elsewhere; Cancel ends it.
  void RouteDialogCommand(WindowHandle dialog, WParam wParam, bool& handled);

  WindowHandle window() const { return window_; }
  FontHandle headerFont() const { return headerFont_.get(); }
  FontHandle bodyFont() const { return bodyFont_.get(); }
  ui::PenHandle separatorPen() const { return separatorPen_.get(); }

 protected:
  // Hands the list an image list for drawing profile images; the list frees the one it had.
  void SetImageList(ui::ImageList images);
  ui::ImageListHandle imageList() const { return imageList_.get(); }

 private:
  static LResult ListProcedure(WindowHandle window, MessageId message, WParam wParam,
                               LParam lParam);
  HRESULT AttachSteps();
  HRESULT MakeSeparatorPen();
  HRESULT PaintEmptyText(ui::DeviceContext* dc);
  LResult OnListKeyDown(MessageId message, WParam wParam, LParam lParam);

  WindowHandle window_ = nullptr;
  ui::Font headerFont_;
  ui::Font bodyFont_;
  ui::Pen separatorPen_;
  ui::ImageList imageList_;
  std::int32_t headerSize_ = -13;
  std::int32_t bodySize_ = -12;
  Colour textColour_;
  Colour backgroundColour_;
  std::optional<std::u16string> emptyText_;
  ui::WindowProc previousProcedure_ = nullptr;
};
