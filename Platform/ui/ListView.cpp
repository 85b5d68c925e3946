// SPDX-License-Identifier: GPL-3.0-or-later
// The list view: one column of rows of one fixed height, painted by the parent. Only the visible
// rows are painted, and a scroll moves what is already drawn so that only the rows coming into
// view are painted again. The control's own procedure (the one a subclass passes messages on to) erases
// the background, moves the selection with the arrow keys and reports Return.
#include "Platform/ui/ListView.h"

#include <QAbstractScrollArea>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStringList>
#include <QTextLayout>
#include <algorithm>

#include "Platform/ui/Accessible.h"
#include "Platform/ui/Controls.h"
#include "Platform/ui/DeviceContext.h"
#include "Platform/ui/GraphicsObjects.h"
#include "Platform/ui/Screen.h"
#include "Platform/ui/WindowRecord.h"

namespace ui::detail {
namespace {

using namespace ui::listview;

// A row has no id of its own: its index in rows is its item number, so an insertion or deletion
// renumbers the rows after it. data is the caller's value, handed back to the parent in each draw
// record; state holds the LVIS_ bits.
struct Row {
  QString text;
  LParam data = 0;
  std::uint32_t state = 0;
};

// Returns 0 for a key the list does not translate, which keyPressEvent takes as "leave it to the
// parent widget". Digits and letters pass unchanged because Qt's codes for them are the ASCII
// codes, as the virtual keys are: Key_A is 0x41 in both.
int virtualKeyOf(int qtKey) {
  switch (qtKey) {
    case Qt::Key_Up:
      return VK_UP;
    case Qt::Key_Down:
      return VK_DOWN;
    case Qt::Key_Left:
      return VK_LEFT;
    case Qt::Key_Right:
      return VK_RIGHT;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      return VK_RETURN;
    case Qt::Key_Escape:
      return VK_ESCAPE;
    case Qt::Key_Backspace:
      return VK_BACK;
    case Qt::Key_Delete:
      return VK_DELETE;
    case Qt::Key_PageUp:
      return VK_PRIOR;
    case Qt::Key_PageDown:
      return VK_NEXT;
    case Qt::Key_Home:
      return 0x24;
    case Qt::Key_End:
      return 0x23;
    default:
      if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) ||
          (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)) {
        return qtKey;
      }
      return 0;
  }
}

QColor qtColour(Colour colour) { return QColor(redOf(colour), greenOf(colour), blueOf(colour)); }

// Text above the rows, outside the scrolled area: wrapped onto as many lines as it needs at the
// list's width (a translation is often longer than the English), up to kMaxLines, the last of
// which ends in an ellipsis when even they are too few.
class NoticeStrip : public QWidget {
 public:
  // Hidden until ListViewWidget::setNotice gives it a text.
  explicit NoticeStrip(QWidget* parent) : QWidget(parent) { hide(); }

  QString text;
  Colour colour = 0x808080;
  Colour background = 0xFFFFFF;

  // The strip's height for its text at width; 0 without a text.
  int heightFor(int width) const {
    if (text.isEmpty()) return 0;
    const int lines = std::clamp(static_cast<int>(laidOut(width).size()), 1, kMaxLines);
    return lines * fontMetrics().height() + 2 * kMargin;
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.fillRect(rect(), qtColour(background));
    painter.setPen(qtColour(colour));
    const int lineHeight = fontMetrics().height();
    const QRect area = rect().adjusted(kMargin, kMargin, -kMargin, -kMargin);
    const QStringList lines = laidOut(width());
    int top = area.top();
    for (int i = 0; i < lines.size() && i < kMaxLines; ++i, top += lineHeight) {
      QString line = lines[i];
      if (i == kMaxLines - 1 && lines.size() > kMaxLines) {
        line = fontMetrics().elidedText(QStringList(lines.mid(i)).join(QChar(' ')),
                                        Qt::ElideRight, area.width());
      }
      painter.drawText(QRect(area.left(), top, area.width(), lineHeight),
                       Qt::AlignLeft | Qt::AlignVCenter, line);
    }
  }

 private:
  static constexpr int kMargin = 3;
  static constexpr int kMaxLines = 3;

  // The text's lines, broken at word boundaries to fit a strip of width.
  QStringList laidOut(int width) const {
    QStringList lines;
    const int available = std::max(width - 2 * kMargin, 1);
    QTextLayout layout(text, font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
      line.setLineWidth(available);
      lines.push_back(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
  }
};

class ListViewWidget : public QAbstractScrollArea {
 public:
  explicit ListViewWidget(PlatformWindow* window) : notice(new NoticeStrip(this)), window_(window) {
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    background = systemColour(COLOR_WINDOW);
    // The owner learns of every move of the rows, by the user or by a call, as it happens.
    QObject::connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
                     [this] { notify(LVN_ENDSCROLL, -1, Point{}); });
  }

  // Keeps its own copies of text and colours because it paints itself; setNotice and
  // setBackgroundColour bring them up to date.
  NoticeStrip* notice;  // a child of the widget, which deletes it
  std::vector<Row> rows;
  Colour background = 0xFFFFFF;
  // How listProcedure tells keyPressEvent that it had no use for a key. A flag is needed because
  // the message may pass through a subclass first, and the result of 0 is the same for used and
  // unused keys.
  bool keyFellThrough = false;

  // An empty text takes the strip away and gives its line back to the rows.
  void setNotice(const QString& text, Colour colour) {
    notice->text = text;
    notice->colour = colour;
    notice->background = background;
    const int height = notice->heightFor(width());
    setViewportMargins(0, height, 0, 0);
    notice->setGeometry(0, 0, width(), height);
    notice->setVisible(!text.isEmpty());
    notice->update();
    refresh();
  }

  // Makes the next rowHeight() ask the parent again, which refresh() does at once. height_ is
  // kept, so the old height still serves if the parent gives no answer.
  void remeasure() {
    measured_ = false;
    refresh();
  }

  // Asks the parent through WM_MEASUREITEM on first need and keeps a positive answer for all rows.
  // Without one, nothing is marked as measured, so the next call asks again and meanwhile gets the
  // last known height or one taken from the font. The result is at least 1, which lets hitTest,
  // paintEvent and topIndex divide by it.
  int rowHeight() {
    if (!measured_) {
      MeasureItemRecord record;
      record.controlId = window_->id;
      record.itemId = 0;
      record.itemWidth = viewport()->width();
      deliver(owner(window_), WM_MEASUREITEM, static_cast<WParam>(window_->id),
              reinterpret_cast<LParam>(&record));
      if (record.itemHeight > 0) {
        height_ = record.itemHeight;
        measured_ = true;
      }
    }
    return height_ > 0 ? height_ : std::max(fontMetrics().height() + 4, 1);
  }

  // In viewport coordinates, so a row scrolled off the top has a negative top. With rows 20 high
  // and the bar at 50, row 3 runs from 60 - 50 = 10 to 30; bottom is exclusive. The index is not
  // checked against rows.
  Rect rowRect(int index) {
    const int h = rowHeight();
    const int top = index * h - verticalScrollBar()->value();
    return Rect{0, top, viewport()->width(), top + h};
  }

  // The inverse of rowRect: with rows 20 high and the bar at 50, y = 15 gives 65 / 20 = row 3. A
  // negative y is refused first because integer division rounds towards zero and would turn -5
  // into row 0. The space below the last row gives -1.
  int hitTest(Point point) {
    if (point.x < 0 || point.x >= viewport()->width() || point.y < 0) return -1;
    const int index = (point.y + verticalScrollBar()->value()) / rowHeight();
    return index < static_cast<int>(rows.size()) ? index : -1;
  }

  // To be called after a change to the number of rows, the row height or the viewport. Ten rows of
  // 20 in a view 90 high give a range of 0 to 110. The scroll bar pulls its value into the new
  // range by itself, so a list that shrinks does not stay scrolled past its end.
  void refresh() {
    const int h = rowHeight();
    const int total = static_cast<int>(rows.size()) * h;
    verticalScrollBar()->setRange(0, std::max(0, total - viewport()->height()));
    verticalScrollBar()->setSingleStep(h);
    verticalScrollBar()->setPageStep(std::max(viewport()->height(), 1));
    viewport()->update();
  }

  // Scrolls no further than needed: in a view 90 high at position 0, row 5 of height 20 ends at
  // 120, so the bar moves to 30. With partialOk a row that shows even one pixel is left where it
  // is.
  void ensureVisible(int index, bool partialOk) {
    if (index < 0 || index >= static_cast<int>(rows.size())) return;
    const Rect place = rowRect(index);
    const int view = viewport()->height();
    if (partialOk && place.bottom > 0 && place.top < view) return;
    QScrollBar* bar = verticalScrollBar();
    if (place.top < 0)
      bar->setValue(bar->value() + place.top);
    else if (place.bottom > view)
      bar->setValue(bar->value() + place.bottom - view);
  }

  // Only the rows whose state changed are painted again (a selection step repaints two rows).
  // The selected and the focused row are kept by index, so that a step touches those rows only
  // instead of walking the whole list.
  void setState(int index, std::uint32_t state, std::uint32_t mask) {
    if (index == -1 || !marksKnown_) {
      setStateWalking(index, state, mask);
      return;
    }
    bool moved = false;
    const std::uint32_t exclusive = mask & state & (LVIS_SELECTED | LVIS_FOCUSED);
    for (std::uint32_t bit : {std::uint32_t{LVIS_SELECTED}, std::uint32_t{LVIS_FOCUSED}}) {
      const int other = markOf(bit);
      if ((exclusive & bit) && other >= 0 && other != index) {
        rows[other].state &= ~bit;
        updateRow(other);
        moved = true;
      }
    }
    std::uint32_t& bits = rows[index].state;
    const std::uint32_t before = bits;
    bits = (bits & ~mask) | (state & mask);
    if (bits != before) updateRow(index);
    moved = moved || ((bits ^ before) & (LVIS_SELECTED | LVIS_FOCUSED));
    for (std::uint32_t bit : {std::uint32_t{LVIS_SELECTED}, std::uint32_t{LVIS_FOCUSED}}) {
      if (bits & bit)
        markOf(bit) = index;
      else if (markOf(bit) == index)
        markOf(bit) = -1;
    }
    if (moved) {
      listCurrentChanged(window_);
      notify(LVN_ITEMCHANGED, current(), Point{});
    }
  }

  // Keeps the marks pointing at their rows when rows come and go.
  void rowInserted(int at) {
    for (int* mark : {&selected_, &focused_}) {
      if (*mark >= at) ++*mark;
    }
  }
  void rowRemoved(int at) {
    for (int* mark : {&selected_, &focused_}) {
      if (*mark == at)
        *mark = -1;
      else if (*mark > at)
        --*mark;
    }
  }
  void rowsCleared() {
    selected_ = focused_ = -1;
    marksKnown_ = true;
  }

  // Rows outside the viewport are skipped; they are painted from their state when scrolling brings
  // them in.
  void updateRow(int row) {
    const Rect place = rowRect(row);
    if (place.bottom <= 0 || place.top >= viewport()->height()) return;
    viewport()->update(QRect(0, place.top, viewport()->width(), place.bottom - place.top));
  }

  // The rows the list shows whole at once; at least one.
  int rowsPerScreen() { return std::max(viewport()->height() / rowHeight(), 1); }

  // Callers may overshoot: Up on row 0 asks for -1 and gets row 0. The empty list must leave
  // first, as std::clamp is undefined when the upper bound, here -1, is below the lower. The
  // parent gets no notification from here.
  void moveSelection(int target) {
    if (rows.empty()) return;
    target = std::clamp(target, 0, static_cast<int>(rows.size()) - 1);
    setState(target, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    ensureVisible(target, false);
  }

  // The next row after start that carries every bit of wanted (selected and/or focused).
  int nextMarked(int start, std::uint32_t wanted) {
    if (!marksKnown_) findMarks();
    if (!marksKnown_) {
      for (int row = std::max(start + 1, 0); row < static_cast<int>(rows.size()); ++row) {
        if ((rows[row].state & wanted) == wanted) return row;
      }
      return -1;
    }
    const int row = (wanted & LVIS_SELECTED) ? selected_ : focused_;
    return row > start && (rows[row].state & wanted) == wanted ? row : -1;
  }

  int current() {
    if (!marksKnown_) findMarks();
    return selected_ >= 0 ? selected_ : focused_;
  }

  // The record lives on this stack frame, so the receiver must copy what it wants to keep beyond
  // the call. item is -1 when no row is concerned.
  void notify(int code, int item, Point action) {
    ListNotify notice;
    notice.header = NotifyHeader{window_, window_->id, code};
    notice.item = item;
    notice.action = action;
    deliver(owner(window_), WM_NOTIFY, static_cast<WParam>(window_->id),
            reinterpret_cast<LParam>(&notice));
  }

 protected:
  // Draws the rows that meet the area to paint, never the others.
  void paintEvent(QPaintEvent* event) override {
    QPainter painter(viewport());
    const QFont base = font();
    DeviceContext dc(makeState(&painter, base));
    // Sent to the list's own window and not to the parent, so a subclass can paint another
    // background; listProcedure fills it otherwise. It comes before the test for rows because an
    // empty list needs its background too.
    deliver(window_, WM_ERASEBKGND, reinterpret_cast<WParam>(&dc), 0);
    if (rows.empty()) return;
    const int h = rowHeight();
    const QRect area = event->rect().intersected(viewport()->rect());
    if (area.isEmpty()) return;
    const int offset = verticalScrollBar()->value();
    // Rows are found by division, not by a search. With rows 20 high, the bar at 50 and an area
    // from 0 to 89, first is 50 / 20 = 2 and last is 139 / 20 = 6. QRect::bottom() is the last
    // pixel inside, so a row that starts just below the area is not drawn.
    const int first = (offset + area.top()) / h;
    const int last = std::min(static_cast<int>(rows.size()) - 1, (offset + area.bottom()) / h);
    // Liveness is tested before each row because the parent's WM_DRAWITEM handler runs in between
    // and may destroy the list.
    for (int row = first; row <= last && isLive(window_); ++row) {
      DrawItemRecord record;
      record.controlId = window_->id;
      record.itemId = row;
      record.itemState = ((rows[row].state & LVIS_SELECTED) ? ODS_SELECTED : 0) |
                         ((rows[row].state & LVIS_FOCUSED) && hasFocus() ? ODS_FOCUS : 0);
      record.item = window_;
      record.dc = &dc;
      record.rect = rowRect(row);
      record.itemData = rows[row].data;
      deliver(owner(window_), WM_DRAWITEM, static_cast<WParam>(window_->id),
              reinterpret_cast<LParam>(&record));
      if (row >= static_cast<int>(rows.size()) - 1) break;  // rows may go while drawing
    }
  }

  // Moves what is drawn and lets the viewport ask for the strip that came into view only.
  void scrollContentsBy(int dx, int dy) override { viewport()->scroll(dx, dy); }

  // The selection moves before NM_CLICK goes out, so the parent's handler already finds the new
  // row selected. A click beside the rows is reported with row -1 and leaves the selection alone.
  // point is the place clicked, taken before moveSelection may have scrolled the row.
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() != Qt::LeftButton) return;
    const QPoint at = event->position().toPoint();
    const Point point{at.x(), at.y()};
    const int row = hitTest(point);
    if (row >= 0) moveSelection(row);
    notify(NM_CLICK, row, point);
  }

  // Pressing only takes the focus; the row is chosen on release.
  void mousePressEvent(QMouseEvent* event) override { setFocus(Qt::MouseFocusReason); }

  void keyPressEvent(QKeyEvent* event) override {
    const int key = virtualKeyOf(event->key());
    if (!key || event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
      event->ignore();
      return;
    }
    keyFellThrough = false;
    // A held key's repeats say so, so that a key that acts once (wrapping round the list, a
    // reply) acts on the fresh press only.
    const LParam keyData = event->isAutoRepeat() ? kKeyRepeatBit : 0;
    deliver(window_, WM_KEYDOWN, static_cast<WParam>(key), keyData);
    if (keyFellThrough) event->ignore();
  }

  void resizeEvent(QResizeEvent* event) override {
    QAbstractScrollArea::resizeEvent(event);
    // The rows' height may depend on the width they have (a text that takes a line of its own
    // where a narrow list cannot hold it beside another).
    if (event->size().width() != event->oldSize().width()) measured_ = false;
    // A narrower list may need more lines for the same notice.
    const int noticeHeight = notice->heightFor(width());
    if (viewportMargins().top() != noticeHeight) setViewportMargins(0, noticeHeight, 0, 0);
    notice->setGeometry(0, 0, width(), noticeHeight);
    refresh();
    deliver(window_, WM_SIZE, SIZE_RESTORED,
            makeLParam(static_cast<std::uint16_t>(viewport()->width()),
                       static_cast<std::uint16_t>(viewport()->height())));
  }

  void focusInEvent(QFocusEvent* event) override {
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update();
    listCurrentChanged(window_);
  }
  void focusOutEvent(QFocusEvent* event) override {
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
  }

 private:
  int& markOf(std::uint32_t bit) { return bit == LVIS_SELECTED ? selected_ : focused_; }

  // Every row at once (all selected, or all cleared) is the one case that walks the list; the
  // marks are found again afterwards, or left to the next walk where several rows share a mark.
  void setStateWalking(int index, std::uint32_t state, std::uint32_t mask) {
    const int count = static_cast<int>(rows.size());
    bool moved = false;
    for (int row = 0; row < count; ++row) {
      std::uint32_t& bits = rows[row].state;
      const std::uint32_t before = bits;
      if (index == -1 || row == index) {
        bits = (bits & ~mask) | (state & mask);
      } else {
        // One selected and one focused row at most.
        bits &= ~(mask & state & (LVIS_SELECTED | LVIS_FOCUSED));
      }
      if (bits != before) updateRow(row);
      moved = moved || ((bits ^ before) & (LVIS_SELECTED | LVIS_FOCUSED));
    }
    findMarks();
    if (moved) listCurrentChanged(window_);
  }

  void findMarks() {
    selected_ = focused_ = -1;
    int shared = 0;
    for (std::size_t row = 0; row < rows.size(); ++row) {
      for (std::uint32_t bit : {std::uint32_t{LVIS_SELECTED}, std::uint32_t{LVIS_FOCUSED}}) {
        if (!(rows[row].state & bit)) continue;
        if (markOf(bit) < 0)
          markOf(bit) = static_cast<int>(row);
        else
          ++shared;
      }
    }
    marksKnown_ = shared == 0;
  }

  PlatformWindow* window_;
  int height_ = 0;
  bool measured_ = false;
  int selected_ = -1;  // the selected row, -1 for none
  int focused_ = -1;   // the focused row, -1 for none
  bool marksKnown_ = true;
};

// The check on type and kind is what makes the static_cast valid. The functions of ui::listview
// reach the widget through here, so a dead handle or another control gives null and their "no such
// list" result.
ListViewWidget* viewOf(WindowHandle window) {
  if (!isLive(window) || window->type != WindowType::Control ||
      window->kind != ControlKind::ListView) {
    return nullptr;
  }
  return static_cast<ListViewWidget*>(window->widget.data());
}

// The default behaviour, reached directly or from a subclass that passes a message on. Messages it
// does not know give 0.
LResult listProcedure(WindowHandle window, MessageId message, WParam wParam, LParam) {
  ListViewWidget* view = viewOf(window);
  if (!view) return 0;
  switch (message) {
    case WM_ERASEBKGND: {
      auto* dc = reinterpret_cast<DeviceContext*>(wParam);
      const QRect area = view->viewport()->rect();
      return dc && dc->fillSolid(Rect{0, 0, area.width(), area.height()}, view->background);
    }
    case WM_KEYDOWN: {
      const int count = static_cast<int>(view->rows.size());
      // -1 when no row is current; an arrow or page key then starts at row 0. The cases below
      // leave the limits to moveSelection: PageUp from row 2 with four rows to a screen asks for
      // -2 and gets 0.
      const int at = view->current();
      switch (static_cast<int>(wParam)) {
        case VK_UP:
          view->moveSelection(at < 0 ? 0 : at - 1);
          return 0;
        case VK_DOWN:
          view->moveSelection(at < 0 ? 0 : at + 1);
          return 0;
        case VK_PRIOR:
          view->moveSelection(at < 0 ? 0 : at - view->rowsPerScreen());
          return 0;
        case VK_NEXT:
          view->moveSelection(at < 0 ? 0 : at + view->rowsPerScreen());
          return 0;
        case 0x24:
          view->moveSelection(0);
          return 0;
        case 0x23:
          // For an empty list this is -1, which moveSelection drops before using it.
          view->moveSelection(count - 1);
          return 0;
        case VK_RETURN:
          // Return reports the current row, or -1 without one; the empty point stands in for a
          // mouse position.
          view->notify(NM_RETURN, at, Point{});
          return 0;
        default:
          view->keyFellThrough = true;
          return 0;
      }
    }
    default:
      return 0;
  }
}

}  // namespace

// Both entries start out the same. A subclass replaces procedure, while builtin still leads to the
// list's own behaviour.
QWidget* makeListView(PlatformWindow* window) {
  window->builtin = listProcedure;
  window->procedure = listProcedure;
  return new ListViewWidget(window);
}

void listViewFontChanged(PlatformWindow* window) {
  if (ListViewWidget* view = viewOf(window)) view->remeasure();
}

void activateListRow(PlatformWindow* window, int row) {
  ListViewWidget* view = viewOf(window);
  if (!view || row < 0 || row >= static_cast<int>(view->rows.size())) return;
  view->moveSelection(row);
  view->notify(NM_RETURN, row, Point{});
}

}  // namespace ui::detail

namespace ui::listview {
using namespace ui::detail;

int insertItem(WindowHandle list, int index, std::u16string_view text, LParam data) {
  return onUi([&] {
    ListViewWidget* view = viewOf(list);
    if (!view) return -1;
    const QString value = toQt(text);
    int at = std::clamp(index, 0, static_cast<int>(view->rows.size()));
    if (index < 0) at = static_cast<int>(view->rows.size());
    if (list->style & LVS_SORTASCENDING) {
      auto place = std::upper_bound(view->rows.begin(), view->rows.end(), value,
                                    [](const QString& v, const Row& row) {
                                      return QString::compare(v, row.text, Qt::CaseInsensitive) < 0;
                                    });
      at = static_cast<int>(place - view->rows.begin());
    }
    view->rows.insert(view->rows.begin() + at, Row{value, data, 0});
    view->rowInserted(at);
    view->refresh();
    listRowsInserted(list, at);
    return at;
  });
}

bool deleteItem(WindowHandle list, int index) {
  return onUi([&] {
    ListViewWidget* view = viewOf(list);
    if (!view || index < 0 || index >= static_cast<int>(view->rows.size())) return false;
    view->rows.erase(view->rows.begin() + index);
    view->rowRemoved(index);
    view->refresh();
    listRowRemoved(list, index);
    return true;
  });
}

bool deleteAllItems(WindowHandle list) {
  return onUi([&] {
    ListViewWidget* view = viewOf(list);
    if (!view) return false;
    view->rows.clear();
    view->rowsCleared();
    view->verticalScrollBar()->setValue(0);
    view->refresh();
    listRowsReset(list);
    return true;
  });
}

int itemCount(WindowHandle list) {
  return onUi([&] {
    ListViewWidget* view = viewOf(list);
    return view ? static_cast<int>(view->rows.size()) : 0;
  });
}

namespace {
// Points into the rows vector, so it is good only until the next insertion or deletion; the
// callers use it within a single onUi call and never hand it out.
Row* rowOf(WindowHandle list, int index) {
  ListViewWidget* view = viewOf(list);
  if (!view || index < 0 || index >= static_cast<int>(view->rows.size())) return nullptr;
  return &view->rows[index];
}
}  // namespace

// 0 also means "no such row", so a stored 0 cannot be told apart from it.
LParam itemData(WindowHandle list, int index) {
  return onUi([&]() -> LParam {
    Row* row = rowOf(list, index);
    return row ? row->data : 0;
  });
}

// Asks for no repaint, unlike setItemText.
bool setItemData(WindowHandle list, int index, LParam data) {
  return onUi([&] {
    Row* row = rowOf(list, index);
    if (row) row->data = data;
    return row != nullptr;
  });
}

std::u16string itemText(WindowHandle list, int index) {
  return onUi([&]() -> std::u16string {
    Row* row = rowOf(list, index);
    return row ? fromQt(row->text) : std::u16string();
  });
}

// The row keeps its index and its height, so a repaint is enough and the scroll range stays as it
// was.
bool setItemText(WindowHandle list, int index, std::u16string_view text) {
  return onUi([&] {
    Row* row = rowOf(list, index);
    if (!row) return false;
    row->text = toQt(text);
    viewOf(list)->viewport()->update();
    return true;
  });
}

// Index -1 is allowed and addresses all rows; it succeeds on an empty list too.
bool setItemState(WindowHandle list, int index, std::uint32_t state, std::uint32_t mask) {
  return onUi([&] {
    ListViewWidget* view = viewOf(list);
    if (!view || index < -1 || index >= static_cast<int>(view->rows.size())) return false;
    view->setState(index, state, mask);
    return true;
  });
}

std::uint32_t itemState(WindowHandle list, int index, std::uint32_t mask) {
  return onUi([&]() -> std::uint32_t {
    Row* row = rowOf(list, index);
    return row ? (row->state & mask) : 0;
  });
}

int nextItem(WindowHandle list, int start, std::uint32_t flags) {
  return onUi([&] {
    ListViewWidget* view = viewOf(list);
    if (!view) return -1;
    const std::uint32_t wanted = flags & (LVNI_SELECTED | LVNI_FOCUSED);
    if (wanted) return view->nextMarked(start, wanted);
    for (int row = std::max(start + 1, 0); row < static_cast<int>(view->rows.size()); ++row) {
      if ((view->rows[row].state & wanted) == wanted) return row;
    }
    return -1;
  });
}

// Compares the whole text without regard to case, from the row after start to the end, and does
// not wrap round.
int findItem(WindowHandle list, int start, std::u16string_view text) {
  return onUi([&] {
    ListViewWidget* view = viewOf(list);
    if (!view) return -1;
    const QString wanted = toQt(text);
    for (int row = std::max(start + 1, 0); row < static_cast<int>(view->rows.size()); ++row) {
      if (QString::compare(view->rows[row].text, wanted, Qt::CaseInsensitive) == 0) return row;
    }
    return -1;
  });
}

// The rectangle may lie outside the visible part. rect is left untouched when there is no such
// row; the unnamed parameter has no effect.
bool itemRect(WindowHandle list, int index, int, Rect& rect) {
  return onUi([&] {
    if (!rowOf(list, index)) return false;
    rect = viewOf(list)->rowRect(index);
    return true;
  });
}

int hitTest(WindowHandle list, Point point) {
  return onUi([&] {
    ListViewWidget* view = viewOf(list);
    return view ? view->hitTest(point) : -1;
  });
}

bool ensureVisible(WindowHandle list, int index, bool partialOk) {
  return onUi([&] {
    if (!rowOf(list, index)) return false;
    viewOf(list)->ensureVisible(index, partialOk);
    return true;
  });
}

// A row partly scrolled off still counts: the bar at 50 with rows 20 high gives 2.
int topIndex(WindowHandle list) {
  return onUi([&] {
    ListViewWidget* view = viewOf(list);
    return view ? view->verticalScrollBar()->value() / view->rowHeight() : 0;
  });
}

void setTopIndex(WindowHandle list, int index) {
  onUi([&] {
    ListViewWidget* view = viewOf(list);
    if (!view || index < 0) return;
    view->verticalScrollBar()->setValue(index * view->rowHeight());
  });
}

bool scrolledToEnd(WindowHandle list) {
  return onUi([&] {
    ListViewWidget* view = viewOf(list);
    if (!view || view->rows.empty()) return false;
    const QScrollBar* bar = view->verticalScrollBar();
    return bar->value() >= bar->maximum();
  });
}

int rowHeight(WindowHandle list) {
  return onUi([&] {
    ListViewWidget* view = viewOf(list);
    return view ? view->rowHeight() : 0;
  });
}

// While drawing is off, insertions and deletions still keep the scroll range right; turning it on
// again paints their result in one go.
void setRedraw(WindowHandle list, bool redraw) {
  onUi([&] {
    ListViewWidget* view = viewOf(list);
    if (!view) return;
    view->viewport()->setUpdatesEnabled(redraw);
    if (redraw) view->refresh();
  });
}

// Both ends are included: rows 2 to 4 of height 20, unscrolled, give 40 to 100. Qt clips what lies
// outside the viewport.
void redrawItems(WindowHandle list, int first, int last) {
  onUi([&] {
    ListViewWidget* view = viewOf(list);
    if (!view || last < first) return;
    const Rect top = view->rowRect(first);
    const Rect bottom = view->rowRect(last);
    view->viewport()->update(QRect(0, top.top, view->viewport()->width(), bottom.bottom - top.top));
  });
}

// The strip paints with its own copy of the colour, so both are set and both repainted.
void setBackgroundColour(WindowHandle list, Colour colour) {
  onUi([&] {
    if (ListViewWidget* view = viewOf(list)) {
      view->background = colour;
      view->notice->background = colour;
      view->notice->update();
      view->viewport()->update();
    }
  });
}

void setNotice(WindowHandle list, std::u16string_view text, Colour colour) {
  onUi([&] {
    if (ListViewWidget* view = viewOf(list)) view->setNotice(toQt(text), colour);
  });
}

std::u16string notice(WindowHandle list) {
  return onUi([&]() -> std::u16string {
    ListViewWidget* view = viewOf(list);
    return view ? fromQt(view->notice->text) : std::u16string();
  });
}

Colour backgroundColour(WindowHandle list) {
  return onUi([&]() -> Colour {
    ListViewWidget* view = viewOf(list);
    return view ? view->background : 0;
  });
}

}  // namespace ui::listview
