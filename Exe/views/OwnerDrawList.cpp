// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/views/OwnerDrawList.h"

#include <cassert>
#include <new>
#include <utility>

#include "Platform/ui/Controls.h"
#include "Platform/ui/Screen.h"
#include "Shared/ui/DialogHelpers.h"
#include "Shared/ui/Layout.h"

namespace {

constexpr int kPointsPerInch = 72;
// Sent by the platform's list control; answered as handled and otherwise ignored.
constexpr int kListNotifyHandledCode = -50;

// Height of a font of size points (negated) in pixels, truncated; positive, so the font is chosen
// by its cell height.
int fontHeight(int dpi, std::int32_t size) { return dpi * size / -kPointsPerInch; }

// External leading is the gap the font asks for between lines and is not part of the height, so it
// is added to get the full line distance.
int lineHeight(FontHandle font) {
  const ui::TextMetrics m = ui::fontMetrics(font);
  return m.height + m.externalLeading;
}

}  // namespace

// These colours serve the empty text and the control's background only; DrawTextRow takes its
// colours from the system at each paint.
OwnerDrawList::OwnerDrawList()
    : textColour_(ui::systemColour(ui::COLOR_WINDOWTEXT)),
      backgroundColour_(ui::systemColour(ui::COLOR_WINDOW)) {}

OwnerDrawList::~OwnerDrawList() {
  // The control may outlive this object (its parent destroys it); it must not reach a dead object.
  if (window_ && ui::isWindow(window_)) {
    ui::setUserData(window_, nullptr);
    if (previousProcedure_) ui::subclassWindow(window_, previousProcedure_);
  }
  // The fonts, the pen and the image list go with their owners.
}

HRESULT OwnerDrawList::MeasureItem(MeasureItemRecord* record) {
  if (!record) return E_INVALIDARG;
  if (!window_ || !headerFont_ || !bodyFont_) return E_FAIL;
  const int margin = IsPocketPC() ? ScaleY(10) : ScaleY(5);
  record->itemHeight =
      margin + lineHeight(headerFont_.get()) + lineHeight(bodyFont_.get()) + ScaleY(1);
  return S_OK;
}

// E_NOTIMPL is a failure code, which OnListKeyDown takes as "not consumed" and passes the key on
// to the control.
HRESULT OwnerDrawList::KeyDown(int, LParam) { return E_NOTIMPL; }

void OwnerDrawList::ViewMoved() {}

std::u16string OwnerDrawList::AccessibleText(int index) const {
  return ui::listview::itemText(window_, index);
}

HRESULT OwnerDrawList::CreateList(WindowHandle parent, int controlId, std::uint32_t extraStyles) {
  assert(!window_);  // one control per list object
  // The control starts with an empty rectangle; it gets its size from the WM_SIZE that AttachSteps
  // sends to the parent.
  const WindowHandle list =
      ui::createControl(parent, ui::ControlKind::ListView, controlId, Rect{}, extraStyles);
  if (!list) return E_FAIL;
  window_ = list;
  return AttachSteps();
}

HRESULT OwnerDrawList::AttachList(WindowHandle list) {
  assert(!window_);  // one control per list object
  if (!ui::isWindow(list)) return E_FAIL;
  window_ = list;
  return AttachSteps();
}

// Shared end of CreateList and AttachList, run with window_ already set because MakeFonts refuses
// to work without it. When a step fails, window_ and the subclassing stay in place until the
// destructor undoes them.
HRESULT OwnerDrawList::AttachSteps() {
  // Must precede the subclassing: ListProcedure finds its object here and would otherwise send
  // early messages to the default procedure.
  ui::setUserData(window_, this);
  previousProcedure_ = ui::subclassWindow(window_, &OwnerDrawList::ListProcedure);
  ui::listview::setBackgroundColour(window_, backgroundColour_);
  HRESULT hr = MakeFonts();
  if (FAILED(hr)) return hr;
  hr = MakeSeparatorPen();
  if (FAILED(hr)) return hr;
  // The control is a single full-row column already, so there is no column to add; the parent
  // lays the list out now that it exists.
  ui::sendMessage(ui::parentOf(window_), WM_SIZE, SIZE_RESTORED, 0);
  return S_OK;
}

HRESULT OwnerDrawList::SetFontSizes(std::int32_t headerSize, std::int32_t bodySize) {
  headerSize_ = headerSize;
  bodySize_ = bodySize;
  if (!window_) return S_OK;
  const HRESULT hr = MakeFonts();
  if (FAILED(hr)) return hr;
  // Giving the control its new body font makes it measure its rows again.
  ui::setFont(window_, bodyFont_.get());
  ui::invalidate(window_);
  return S_OK;
}

void OwnerDrawList::SetColours(Colour text, Colour background) {
  textColour_ = text;
  backgroundColour_ = background;
  if (window_) ui::listview::setBackgroundColour(window_, background);
}

HRESULT OwnerDrawList::MakeFonts() {
  if (!window_) return E_FAIL;
  const ui::LogicalFont system = ui::systemFont();
  const std::unique_ptr<ui::DeviceContext> dc = ui::screenContext();
  if (!dc) return E_FAIL;
  const int dpi = dc->dpiY();
  auto remake = [&system, dpi](int weight, std::int32_t size, ui::Font& slot) {
    ui::LogicalFont font = system;
    font.weight = weight;
    font.height = fontHeight(dpi, size);
    ui::Font made(ui::createFont(font));
    if (!made) return E_FAIL;
    slot = std::move(made);  // frees the one before
    return S_OK;
  };
  const HRESULT hr = remake(ui::FW_BOLD, headerSize_, headerFont_);
  if (FAILED(hr)) return hr;
  return remake(ui::FW_NORMAL, bodySize_, bodyFont_);
}

HRESULT OwnerDrawList::MakeSeparatorPen() {
  ui::Pen pen(ui::createPen(ScaleY(1), ui::systemColour(ui::COLOR_BTNFACE)));
  if (!pen) return E_FAIL;
  separatorPen_ = std::move(pen);
  return S_OK;
}

void OwnerDrawList::SetImageList(ui::ImageList images) { imageList_ = std::move(images); }

LParam OwnerDrawList::GetItemRecord(int index) const {
  return ui::listview::itemData(window_, index);
}

int OwnerDrawList::InsertItem(int index, std::u16string_view text, LParam record) {
  return ui::listview::insertItem(window_, index, text, record);
}

bool OwnerDrawList::DeleteItem(int index) { return ui::listview::deleteItem(window_, index); }

int OwnerDrawList::ItemCount() const { return ui::listview::itemCount(window_); }

void OwnerDrawList::SelectItem(int index) {
  constexpr std::uint32_t kBits = ui::listview::LVIS_SELECTED | ui::listview::LVIS_FOCUSED;
  // The same bits serve as state and as mask, so both are switched on and the row's other state
  // bits are left alone.
  ui::listview::setItemState(window_, index, kBits, kBits);
  ui::listview::ensureVisible(window_, index, false);
}

void OwnerDrawList::SelectItemByText(std::u16string_view text) {
  if (text.empty()) return;
  // Starting at -1 makes the search begin before row 0, so that row is examined too.
  const int found = ui::listview::findItem(window_, -1, text);
  SelectItem(found >= 0 ? found : 0);
}

int OwnerDrawList::GetSelectedIndex() const {
  return ui::listview::nextItem(window_, -1, ui::listview::LVNI_SELECTED);
}

HRESULT OwnerDrawList::SetEmptyText(const char16_t* text) {
  if (!text) return E_INVALIDARG;
  try {
    emptyText_.emplace(text);
  } catch (const std::bad_alloc&) {
    // With no text held, PaintEmptyText fails and the control erases its background itself.
    emptyText_.reset();
    return E_OUTOFMEMORY;
  }
  return S_OK;
}

void OwnerDrawList::ClearItems(const char16_t* text) {
  // The text is replaced before the rows go, so an erase caused by the removal already paints the
  // new one. The rows are removed even if the copy fails.
  if (text) SetEmptyText(text);
  ui::listview::deleteAllItems(window_);
}

void OwnerDrawList::SetRedraw(bool redraw) { ui::listview::setRedraw(window_, redraw); }

HRESULT OwnerDrawList::DrawTextRow(const DrawItemRecord& record, std::u16string_view text) {
  if (!window_) return E_FAIL;
  if (!record.dc) return E_INVALIDARG;
  Rect whole;
  Rect label;
  if (!ui::listview::itemRect(window_, record.itemId, ui::listview::LVIR_BOUNDS, whole) ||
      !ui::listview::itemRect(window_, record.itemId, ui::listview::LVIR_LABEL, label)) {
    return E_FAIL;
  }
  label.left += ScaleX(5);
  whole.bottom -= ScaleY(1);

  const bool selected = (record.itemState & ODS_SELECTED) != 0;
  const Colour background = ui::systemColour(selected ? ui::COLOR_HIGHLIGHT : ui::COLOR_WINDOW);
  const Colour foreground =
      ui::systemColour(selected ? ui::COLOR_HIGHLIGHTTEXT : ui::COLOR_WINDOWTEXT);

  ui::DeviceContext& dc = *record.dc;
  dc.fillSolid(whole, background);
  const Colour oldText = dc.setTextColour(foreground);
  const Colour oldBackground = dc.setBackgroundColour(background);
  {
    const ui::ScopedSelect font(dc, headerFont_);
    Rect textRect{label.left, label.top, label.right - ScaleX(5), label.bottom};
    dc.drawText(text, textRect,
                ui::DT_VCENTER | ui::DT_SINGLELINE | ui::DT_NOPREFIX | ui::DT_END_ELLIPSIS);
  }
  dc.setTextColour(oldText);
  dc.setBackgroundColour(oldBackground);

  DrawSeparator(dc, record, whole.right);
  return S_OK;
}

void OwnerDrawList::DrawSeparator(ui::DeviceContext& dc, const DrawItemRecord& record,
                                  int right) const {
  const ui::ScopedSelect pen(dc, separatorPen_);
  const int y = record.rect.bottom - ScaleY(1);
  dc.moveTo(0, y);
  dc.lineTo(right, y);
}

LResult OwnerDrawList::HandleListNotify(const NotifyHeader* notification) {
  if (!notification) return 0;
  switch (notification->code) {
    case kListNotifyHandledCode:
      ui::setDialogMessageResult(ui::parentOf(window_), 1);
      return 1;
    case NM_RETURN: {
      const int index = reinterpret_cast<const ListNotify*>(notification)->item;
      if (index >= 0 && ui::listview::itemState(window_, index, ui::listview::LVIS_SELECTED) != 0) {
        ActivateItem(index);
      }
      return 0;
    }
    case LVN_GETACCESSIBLETEXT: {
      auto* request = reinterpret_cast<ListTextRequest*>(const_cast<NotifyHeader*>(notification));
      request->text = AccessibleText(request->item);
      return 0;
    }
    case LVN_ITEMCHANGED:
    case LVN_ENDSCROLL:
      ViewMoved();
      return 0;
    case NM_CLICK: {
      const Point at = reinterpret_cast<const ListNotify*>(notification)->action;
      const int index = ui::listview::hitTest(window_, at);
      if (index >= 0) ActivateItem(index);
      return 0;
    }
    default:
      return 0;
  }
}

// Only ever sets handled to true, so the caller must pass it in as false. Draw, measure and notify
// messages count only when they carry this list's control id, which leaves those of other controls
// to the parent.
LResult OwnerDrawList::RouteParentMessage(WindowHandle parent, MessageId message, WParam wParam,
                                          LParam lParam, bool& handled) {
  if (!window_) return 0;
  const int id = ui::controlId(window_);
  switch (message) {
    case WM_DRAWITEM:
      if (static_cast<int>(wParam) != id || !lParam) return 0;
      handled = true;
      DrawItem(*reinterpret_cast<const DrawItemRecord*>(lParam));
      return 1;
    case WM_MEASUREITEM:
      if (static_cast<int>(wParam) != id) return 0;
      handled = true;
      MeasureItem(reinterpret_cast<MeasureItemRecord*>(lParam));
      return 1;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NotifyHeader*>(lParam);
      if (!header || header->idFrom != id) return 0;
      handled = true;
      return HandleListNotify(header);
    }
    case WM_SETFOCUS:
      handled = true;
      ui::setFocus(window_);
      return 0;
    case WM_SIZE:
      handled = true;
      FitControl(parent, id, 0);
      return 0;
    default:
      return 0;
  }
}

void OwnerDrawList::RouteDialogCommand(WindowHandle dialog, WParam wParam, bool& handled) {
  switch (loWord(wParam)) {
    case IDOK:
      handled = true;
      if (IsPocketPC()) {
        ui::endDialog(dialog, IDOK);
      } else {
        // Passes on the selected index as it is, so ActivateItem receives -1 when no row is
        // selected.
        ActivateItem(GetSelectedIndex());
      }
      return;
    case IDCANCEL:
      handled = true;
      ui::endDialog(dialog, IDCANCEL);
      return;
    default:
      return;
  }
}

HRESULT OwnerDrawList::PaintEmptyText(ui::DeviceContext* dc) {
  if (!dc || ItemCount() > 0) return E_FAIL;
  if (!emptyText_) return E_INVALIDARG;
  Rect client = ui::clientRect(window_);
  const Colour oldText = dc->setTextColour(textColour_);
  const Colour oldBackground = dc->setBackgroundColour(backgroundColour_);
  HRESULT hr = E_FAIL;
  if (dc->fillSolid(client, backgroundColour_)) {
    const ui::ScopedSelect font(*dc, bodyFont_);
    client.top += ScaleY(10);
    dc->drawText(*emptyText_, client,
                 ui::DT_CENTER | ui::DT_WORDBREAK | ui::DT_NOCLIP | ui::DT_NOPREFIX);
    hr = S_OK;
  }
  dc->setTextColour(oldText);
  dc->setBackgroundColour(oldBackground);
  return hr;
}

bool OwnerDrawList::RedrawEvery(unsigned milliseconds) {
  // The timer belongs to the control, so its ticks arrive in ListProcedure. Calling again with the
  // same id replaces the interval instead of adding a timer.
  return window_ && ui::setTimer(window_, kRedrawTimer, milliseconds);
}

LResult OwnerDrawList::OnListKeyDown(MessageId message, WParam wParam, LParam lParam) {
  if (SUCCEEDED(KeyDown(static_cast<int>(wParam), lParam))) return 0;
  return ui::callWindowProc(previousProcedure_, window_, message, wParam, lParam);
}

LResult OwnerDrawList::ListProcedure(WindowHandle window, MessageId message, WParam wParam,
                                     LParam lParam) {
  auto* list = static_cast<OwnerDrawList*>(ui::userData(window));
  if (!list) return ui::defaultWindowProc(window, message, wParam, lParam);
  switch (message) {
    case WM_ERASEBKGND:
      // Returning 1 tells the system that the background is erased, which keeps the control from
      // painting over the text.
      if (SUCCEEDED(list->PaintEmptyText(reinterpret_cast<ui::DeviceContext*>(wParam)))) return 1;
      break;
    case WM_KEYDOWN:
      return list->OnListKeyDown(message, wParam, lParam);
    case WM_TIMER:
      // Other timers on this window are the control's business and go on to its own procedure.
      if (wParam != kRedrawTimer) break;
      // An empty list is skipped because its last row would be -1; with 5 rows the range is 0 to
      // 4.
      if (const int count = list->ItemCount(); count > 0) {
        ui::listview::redrawItems(window, 0, count - 1);
      }
      return 0;
    default:
      break;
  }
  return ui::callWindowProc(list->previousProcedure_, window, message, wParam, lParam);
}
