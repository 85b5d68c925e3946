// SPDX-License-Identifier: GPL-3.0-or-later
// The simple controls: labels and pictures, edits, buttons and check boxes, list and combo boxes,
// the up-down spinner, and the text of any window.
#include "Platform/ui/Controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollBar>
#include <QTextLayout>
#include <QToolButton>
#include <algorithm>

#include "Platform/ui/Accessible.h"
#include "Platform/ui/DeviceContext.h"
#include "Platform/ui/GraphicsObjects.h"
#include "Platform/ui/HtmlView.h"
#include "Platform/ui/ListView.h"
#include "Platform/ui/Screen.h"
#include "Platform/ui/WindowRecord.h"

namespace ui::detail {
namespace {

// Static text and pictures. The parent chooses the text colour through WM_CTLCOLORSTATIC.
class Label : public QWidget {
 public:
  explicit Label(PlatformWindow* window) : window_(window) {
    // A text that reacts to a tap (a link) is reached with Tab and followed with Return or Space.
    if (isLink()) setFocusPolicy(Qt::TabFocus);
  }
  void setText(const QString& text) {
    text_ = text;
    update();
    labelChanged(window_);
  }
  const QString& text() const { return text_; }
  void setImage(const QImage& image) {
    image_ = image;
    update();
  }

 protected:
  // An image wins over text: it is stretched over the whole label, and the parent is not asked for
  // a colour. A null image brings the text back.
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    if (!image_.isNull()) {
      painter.drawImage(rect(), image_);
      return;
    }
    Colour colour = systemColour(isEnabled() ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
    {
      // The parent gets a context that already holds the default colour and may change it while
      // the message is handled. The result is read back afterwards, so a parent that does nothing
      // leaves the system colour, grey for a disabled label.
      DeviceContext dc(makeState(&painter, font()));
      dc.setTextColour(colour);
      deliver(owner(window_), WM_CTLCOLORSTATIC, reinterpret_cast<WParam>(&dc),
              reinterpret_cast<LParam>(window_));
      colour = dc.textColour();
    }
    painter.setPen(QColor(redOf(colour), greenOf(colour), blueOf(colour)));
    int flags = Qt::AlignTop;
    if (window_->style & kStyleCenter)
      flags |= Qt::AlignHCenter;
    else if (window_->style & kStyleRight)
      flags |= Qt::AlignRight;
    else
      flags |= Qt::AlignLeft;
    if (window_->style & kStyleWordBreak) {
      drawWrapped(painter, flags);
    } else {
      // Without kStyleWordBreak the text is cut to the label's width with an ellipsis at its end.
      painter.drawText(rect(), flags,
                       painter.fontMetrics().elidedText(text_, Qt::ElideRight, rect().width()));
    }
    if (hasFocus()) drawFocus(painter, flags);
  }
  // The frame follows the text rather than the label, with two pixels to spare on the left and
  // right, and is then cut to the label. drawRect with a one-pixel pen covers one pixel more than
  // the width and height it is given, hence the -1: in a label 100 wide the limit is 99, and the
  // right line falls on the last column, 99.
  void drawFocus(QPainter& painter, int flags) {
    QRect around = painter.fontMetrics().boundingRect(rect(), flags, text_).adjusted(-2, 0, 2, 0);
    painter.setPen(QPen(painter.pen().color(), 1, Qt::DotLine));
    painter.drawRect(around.intersected(rect().adjusted(0, 0, -1, -1)));
  }
  void keyPressEvent(QKeyEvent* event) override {
    const int key = event->key();
    const bool follows = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space;
    if (isLink() && follows && event->modifiers() == Qt::NoModifier) {
      notifyCommand(window_, STN_CLICKED);
      return;
    }
    // Keys not handled above go to QWidget, which leaves them ignored, so that they travel on to
    // the parent widget.
    QWidget::keyPressEvent(event);
  }
  // The dotted frame is drawn in paintEvent while the label has the focus, so gaining and losing
  // the focus both need a repaint.
  void focusInEvent(QFocusEvent* event) override {
    QWidget::focusInEvent(event);
    update();
  }
  void focusOutEvent(QFocusEvent* event) override {
    QWidget::focusOutEvent(event);
    update();
  }
  // A picture with kStyleNotify is no link in this sense: it answers to the mouse in
  // mouseReleaseEvent but is not given a place in the Tab order.
  bool isLink() const {
    return window_->kind == ControlKind::Label && (window_->style & kStyleNotify);
  }
  // Text that needs more lines than the label holds ends its last shown line in an ellipsis.
  void drawWrapped(QPainter& painter, int flags) {
    const QRect box = rect();
    const QFontMetrics metrics = painter.fontMetrics();
    // Text that fits is left to QPainter's own word wrap. The slower layout below is for text that
    // is too tall, since QPainter cannot put an ellipsis on a wrapped last line.
    if (metrics.boundingRect(box, flags | Qt::TextWordWrap, text_).height() <= box.height()) {
      painter.drawText(box, flags | Qt::TextWordWrap, text_);
      return;
    }
    QString laidOut = text_;
    // QTextLayout breaks lines at the line separator, not at '\n'. One character replaces one
    // character, so the positions the layout reports also hold for text_, from which the parts are
    // cut below.
    laidOut.replace(QChar('\n'), QChar::LineSeparator);
    QTextLayout layout(laidOut, painter.font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    const int lineHeight = std::max(1, metrics.lineSpacing());
    // Whole lines are counted, and at least one: a box 50 high with lines of 16 shows 3, and a box
    // 10 high still shows 1.
    const int lines = std::max(1, box.height() / lineHeight);
    layout.beginLayout();
    for (int i = 0; i < lines; ++i) {
      QTextLine line = layout.createLine();
      if (!line.isValid()) break;
      line.setLineWidth(box.width());
      QString part = text_.mid(line.textStart(), line.textLength());
      if (i == lines - 1) {
        // The last row is offered all the text that is left, with line breaks turned into spaces,
        // so that elidedText sees that it is too long and adds the ellipsis. Given just its own
        // wrapped part it would fit and show no sign of the cut.
        part = metrics.elidedText(text_.mid(line.textStart()).replace(QChar('\n'), QChar(' ')),
                                  Qt::ElideRight, box.width());
      }
      const QRect row(box.left(), box.top() + i * lineHeight, box.width(), lineHeight);
      // The space or line break at which a line was wrapped is still part of it; left in, it would
      // push centred or right-aligned text out of place.
      painter.drawText(row, flags, part.trimmed());
    }
    layout.endLayout();
  }
  // The release counts when it is inside the label, so dragging off before letting go cancels the
  // click.
  void mouseReleaseEvent(QMouseEvent* event) override {
    if ((window_->style & kStyleNotify) && rect().contains(event->position().toPoint())) {
      notifyCommand(window_, STN_CLICKED);
    }
  }

 private:
  PlatformWindow* window_;
  QString text_;
  QImage image_;
};

// A multi-line edit that keeps its limit.
class MultiLineEdit : public QPlainTextEdit {
 public:
  // Counted in UTF-16 units; zero or less means no limit. QPlainTextEdit has no limit of its own,
  // so the textChanged handler set up in makeEdit applies this one.
  int limit = 0;
};

// Two arrow buttons that step a value and pass it to a buddy control. With an edit as buddy,
// position holds the value and is written out as text. With any other live buddy the value is the
// selected row, which step() reads afresh because the user can also change it in the buddy itself.
class Spinner : public QWidget {
 public:
  explicit Spinner(PlatformWindow* window) : window_(window) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const bool across = window->style & kStyleHorizontal;
    auto* back = new QToolButton(this);
    auto* forward = new QToolButton(this);
    back->setArrowType(across ? Qt::LeftArrow : Qt::DownArrow);
    forward->setArrowType(across ? Qt::RightArrow : Qt::UpArrow);
    layout->addWidget(back);
    layout->addWidget(forward);
    // The buttons are children of the spinner, so these connections end with it and the captured
    // this stays valid for them.
    QObject::connect(back, &QToolButton::clicked, [this] { step(-1); });
    QObject::connect(forward, &QToolButton::clicked, [this] { step(1); });
  }
  // The range for an edit buddy or none; step() uses the buddy's rows instead when the buddy is a
  // list or combo box.
  int low = 0;
  int high = 100;
  int position = 0;
  // Not owned, and it may be destroyed before the spinner, so it goes through isLive before it is
  // used.
  PlatformWindow* buddy = nullptr;

  // Moves by delta and stops at the ends, or goes round with kStyleWrap. In a list of 5 rows with
  // row 4 selected, a step of 1 gives 5, which is past 4 and becomes 0 with wrapping and 4
  // without. With nothing selected (-1), a step of 1 selects row 0.
  void step(int delta) {
    int lo = low, hi = high;
    if (isLive(buddy) && buddy->kind != ControlKind::Edit) {
      lo = 0;
      hi = choice::count(buddy) - 1;
      position = choice::selection(buddy);
      // An empty list gives hi = -1, a range without a row to select.
      if (hi < 0) return;
    }
    int next = position + delta;
    if (next > hi) next = (window_->style & kStyleWrap) ? lo : hi;
    if (next < lo) next = (window_->style & kStyleWrap) ? hi : lo;
    setPosition(next);
  }
  void setPosition(int value) {
    position = value;
    if (!isLive(buddy)) return;
    if (buddy->kind == ControlKind::Edit) {
      // Changing the edit's text makes the edit itself send EN_CHANGE, so nothing is sent by hand
      // in this branch.
      ui::setText(buddy, fromQt(QString::number(value)));
    } else {
      choice::setSelection(buddy, value);
      // choice::setSelection is silent, so the parent is told here. This happens even if the row
      // stayed the same, as at the end of a list without wrapping.
      notifyCommand(buddy, LBN_SELCHANGE);
    }
  }

 private:
  PlatformWindow* window_;
};

// Null for a dead handle, another kind of control, or a widget of another Qt class. Callers use
// the last case to tell single-line from multi-line edits, which share ControlKind::Edit: for a
// live edit one of lineEditOf and multiEditOf gives a widget and the other null.
template <class W>
W* widgetOf(WindowHandle window, ControlKind kind) {
  if (!isLive(window) || window->type != WindowType::Control || window->kind != kind) {
    return nullptr;
  }
  return qobject_cast<W*>(window->widget.data());
}

QLineEdit* lineEditOf(WindowHandle window) {
  return widgetOf<QLineEdit>(window, ControlKind::Edit);
}
MultiLineEdit* multiEditOf(WindowHandle window) {
  // MultiLineEdit declares no Q_OBJECT, so qobject_cast can find no more than its base. The cast
  // down holds because makeEdit creates no other kind of QPlainTextEdit; a null stays null.
  return static_cast<MultiLineEdit*>(widgetOf<QPlainTextEdit>(window, ControlKind::Edit));
}
// Spinner has no Q_OBJECT to check against, so the kind is the proof of the type: makeWidget
// creates a Spinner for UpDown. labelOf relies on the kind in the same way for labels and
// pictures.
Spinner* spinnerOf(WindowHandle window) {
  if (!isLive(window) || window->kind != ControlKind::UpDown) return nullptr;
  return static_cast<Spinner*>(window->widget.data());
}
Label* labelOf(WindowHandle window) {
  if (!isLive(window) || window->type != WindowType::Control) return nullptr;
  if (window->kind != ControlKind::Label && window->kind != ControlKind::Picture) return nullptr;
  return static_cast<Label*>(window->widget.data());
}

QWidget* makeEdit(PlatformWindow* window, const QString& text) {
  if (window->style & kStyleMultiLine) {
    auto* edit = new MultiLineEdit;
    // Set before the handler is connected, so that the initial text sends no EN_CHANGE to the
    // parent.
    edit->setPlainText(text);
    edit->setReadOnly(window->style & kStyleReadOnly);
    edit->setVerticalScrollBarPolicy((window->style & kStyleVScroll) ? Qt::ScrollBarAsNeeded
                                                                     : Qt::ScrollBarAlwaysOff);
    // Text over the limit is cut from its end, wherever the insertion was made. Each deletion runs
    // this handler again, nested: with a limit of 5 and 8 characters, the nested calls delete down
    // to 5, and the innermost one, finding the text within the limit, sends the single EN_CHANGE.
    // The outer calls then find nothing left to delete and return without sending.
    QObject::connect(edit, &QPlainTextEdit::textChanged, [window, edit] {
      if (edit->limit > 0 && edit->toPlainText().size() > edit->limit) {
        QTextCursor cursor = edit->textCursor();
        cursor.movePosition(QTextCursor::End);
        while (edit->toPlainText().size() > edit->limit) cursor.deletePreviousChar();
        return;  // the deletion reports the change
      }
      notifyCommand(window, EN_CHANGE);
    });
    return edit;
  }
  auto* edit = new QLineEdit(text);
  if (window->style & kStylePassword) edit->setEchoMode(QLineEdit::Password);
  edit->setReadOnly(window->style & kStyleReadOnly);
  if (window->style & kStyleNumber) {
    // The validator filters what the user enters; text set by the program is not checked, so a
    // spinner can still write a negative number. The pattern also accepts an empty field.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
  }
  // textChanged also fires for changes made by the program, so setText on an edit reaches the
  // parent as EN_CHANGE just as typing does.
  QObject::connect(edit, &QLineEdit::textChanged, [window] { notifyCommand(window, EN_CHANGE); });
  return edit;
}

QWidget* makeChoice(PlatformWindow* window) {
  if (window->kind == ControlKind::ComboBox) {
    auto* combo = new QComboBox;
    // activated is sent for the user's choices, also when the same item is picked again, and not
    // for setCurrentIndex.
    QObject::connect(combo, &QComboBox::activated,
                     [window] { notifyCommand(window, CBN_SELCHANGE); });
    return combo;
  }
  auto* list = new QListWidget;
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  // currentRowChanged does not tell the user from the program, which is why insert and
  // setSelection block the list's signals while they work.
  QObject::connect(list, &QListWidget::currentRowChanged, [window] {
    if (window->style & kStyleNotify) notifyCommand(window, LBN_SELCHANGE);
  });
  QObject::connect(list, &QListWidget::itemDoubleClicked, [window] {
    if (window->style & kStyleNotify) notifyCommand(window, LBN_DBLCLK);
  });
  return list;
}

// Reads kind and style from the record, so both must be filled in by then. A new ControlKind needs
// a case here: makeControl uses the result without testing it for null.
QWidget* makeWidget(PlatformWindow* window, const QString& text, int imageId) {
  switch (window->kind) {
    case ControlKind::Label:
    case ControlKind::Picture: {
      auto* label = new Label(window);
      label->setText(text);
      if (imageId > 0) {
        if (BitmapHandle image = loadImageResource(imageId)) {
          label->setImage(image->image);
          // The label keeps its own QImage, which shares the pixels by reference count, so the
          // bitmap can go at once.
          deleteBitmap(image);
        }
      }
      return label;
    }
    case ControlKind::Edit:
      return makeEdit(window, text);
    case ControlKind::Button: {
      auto* button = new QPushButton(text);
      button->setDefault(window->style & kStyleDefault);
      QObject::connect(button, &QPushButton::clicked,
                       [window] { notifyCommand(window, BN_CLICKED); });
      return button;
    }
    case ControlKind::CheckBox: {
      auto* box = new QCheckBox(text);
      // clicked rather than toggled: setChecked does not send it, so button::setCheck causes no
      // BN_CLICKED.
      QObject::connect(box, &QCheckBox::clicked, [window] { notifyCommand(window, BN_CLICKED); });
      return box;
    }
    case ControlKind::ListBox:
    case ControlKind::ComboBox:
      return makeChoice(window);
    case ControlKind::UpDown:
      return new Spinner(window);
    case ControlKind::ListView:
      return makeListView(window);
    case ControlKind::Html:
      return makeHtmlView(window);
  }
  return nullptr;
}

}  // namespace

// Creates the record first, then the widget that reads it, then places the widget in the parent's
// client area. Null when the parent is gone or has no client area.
PlatformWindow* makeControl(PlatformWindow* parent, ControlKind kind, int id, const Rect& rect,
                            std::uint32_t style, std::u16string_view text, int imageId) {
  if (!isLive(parent) || !parent->client) return nullptr;
  PlatformWindow* window = newWindow(WindowType::Control, parent);
  window->kind = kind;
  window->id = id;
  window->style = style;
  QWidget* widget = makeWidget(window, toQt(text), imageId);
  window->widget = widget;
  window->client = widget;
  widget->setProperty("quorbitWindow", QVariant::fromValue(static_cast<void*>(window)));
  // setParent hides the widget and makes its geometry relative to the new parent, so the geometry
  // and the visibility have to be set after it.
  widget->setParent(parent->client);
  widget->setGeometry(rect.left, rect.top, std::max(rect.width(), 0), std::max(rect.height(), 0));
  widget->setEnabled(!(style & kStyleDisabled));
  widget->setVisible(!(style & kStyleHidden));
  return window;
}

}  // namespace ui::detail

namespace ui {
using namespace detail;

// Passes no image, so a picture made this way starts empty until picture::setImage gives it one.
WindowHandle createControl(WindowHandle parent, ControlKind kind, int id, const Rect& rect,
                           std::uint32_t style, std::u16string_view text) {
  return onUi(
      [&]() -> WindowHandle { return makeControl(parent, kind, id, rect, style, text, 0); });
}

// For a window that is no control this is the title. For controls the Qt class decides, so push
// buttons and check boxes share one branch. False for a dead window and for controls without a
// text of their own, such as list boxes and spinners.
bool setText(WindowHandle window, std::u16string_view text) {
  return onUi([&] {
    if (!isLive(window) || !window->widget) return false;
    const QString value = toQt(text);
    if (window->type != WindowType::Control) {
      window->widget->setWindowTitle(value);
      return true;
    }
    QWidget* widget = window->widget;
    if (auto* line = qobject_cast<QLineEdit*>(widget))
      line->setText(value);
    else if (auto* multi = qobject_cast<QPlainTextEdit*>(widget))
      multi->setPlainText(value);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
      button->setText(value);
    else if (Label* label = labelOf(window))
      label->setText(value);
    else
      return false;
    return true;
  });
}

// Mirrors setText. A label returns its full text even where the screen shows it shortened with an
// ellipsis.
std::u16string text(WindowHandle window) {
  return onUi([&]() -> std::u16string {
    if (!isLive(window) || !window->widget) return {};
    QWidget* widget = window->widget;
    if (window->type != WindowType::Control) return fromQt(widget->windowTitle());
    if (auto* line = qobject_cast<QLineEdit*>(widget)) return fromQt(line->text());
    if (auto* multi = qobject_cast<QPlainTextEdit*>(widget)) return fromQt(multi->toPlainText());
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) return fromQt(button->text());
    if (Label* label = labelOf(window)) return fromQt(label->text());
    return {};
  });
}

void setFont(WindowHandle window, FontHandle font) {
  onUi([&] {
    // A null font changes nothing; it does not bring the default font back.
    if (!isLive(window) || !window->widget || !font) return;
    window->font = font;
    window->widget->setFont(static_cast<FontObject*>(font)->font);
    if (window->kind == ControlKind::ListView) listViewFontChanged(window);
  });
}

}  // namespace ui

namespace ui::edit {
using namespace ui::detail;

void setLimit(WindowHandle window, int characters) {
  onUi([&] {
    // 32767 is QLineEdit's own default, so zero or less takes the limit away. A single-line edit
    // shortens its present text at once, a multi-line edit at its next change.
    if (auto* line = lineEditOf(window)) line->setMaxLength(characters > 0 ? characters : 32767);
    if (auto* multi = multiEditOf(window)) multi->limit = characters;
  });
}

void setReadOnly(WindowHandle window, bool readOnly) {
  onUi([&] {
    if (auto* line = lineEditOf(window)) line->setReadOnly(readOnly);
    if (auto* multi = multiEditOf(window)) multi->setReadOnly(readOnly);
  });
}

bool isReadOnly(WindowHandle window) {
  return onUi([&] {
    if (auto* line = lineEditOf(window)) return line->isReadOnly();
    if (auto* multi = multiEditOf(window)) return multi->isReadOnly();
    return false;
  });
}

// An end that is negative or past the text means the end of the text, and start is held within the
// text. In "hello", start 2 and end -1 give from = 2 and to = 5, which selects "llo".
void setSelection(WindowHandle window, int start, int end) {
  onUi([&] {
    if (auto* line = lineEditOf(window)) {
      const int size = static_cast<int>(line->text().size());
      const int to = (end < 0 || end > size) ? size : end;
      const int from = std::clamp(start, 0, size);
      line->setSelection(from, to - from);
      // An empty range selects nothing and just places the caret.
      if (from == to) line->setCursorPosition(from);
    }
    if (auto* multi = multiEditOf(window)) {
      const int size = static_cast<int>(multi->toPlainText().size());
      QTextCursor cursor = multi->textCursor();
      cursor.setPosition(std::clamp(start, 0, size));
      // The first setPosition sets the anchor and this one moves the caret away from it, so the
      // caret ends up at the end of the range.
      cursor.setPosition((end < 0 || end > size) ? size : end, QTextCursor::KeepAnchor);
      multi->setTextCursor(cursor);
    }
  });
}

void selection(WindowHandle window, int& start, int& end) {
  start = end = 0;
  onUi([&] {
    if (auto* line = lineEditOf(window)) {
      if (line->hasSelectedText()) {
        start = line->selectionStart();
        end = line->selectionEnd();
      } else {
        // Without a selection QLineEdit reports a start of -1, so the caret stands for both ends.
        // QTextCursor does this by itself in the branch below.
        start = end = line->cursorPosition();
      }
    }
    if (auto* multi = multiEditOf(window)) {
      start = multi->textCursor().selectionStart();
      end = multi->textCursor().selectionEnd();
    }
  });
}

void replaceSelection(WindowHandle window, std::u16string_view text, bool canUndo) {
  onUi([&] {
    const QString value = toQt(text);
    if (auto* line = lineEditOf(window)) {
      if (canUndo) {
        // insert replaces the selection, keeps the undo history, and respects the validator and
        // the length limit.
        line->insert(value);
      } else {
        QString all = line->text();
        const int from = line->hasSelectedText() ? line->selectionStart() : line->cursorPosition();
        const int length = line->hasSelectedText() ? line->selectedText().size() : 0;
        // Replacing the whole text through setText drops the undo history, but also moves the
        // caret to the end, so it is put back behind the new text. With "cd" selected in "abcdef"
        // and "X" as the value, from is 2 and length 2; the text becomes "abXef" and the caret
        // goes to 3.
        all.replace(from, length, value);
        line->setText(all);
        line->setCursorPosition(from + static_cast<int>(value.size()));
      }
    }
    if (auto* multi = multiEditOf(window)) {
      QTextCursor cursor = multi->textCursor();
      cursor.insertText(value);
      multi->setTextCursor(cursor);
      // This clears the whole history, so earlier edits cannot be undone either.
      if (!canUndo) multi->document()->clearUndoRedoStacks();
    }
  });
}

int caret(WindowHandle window) {
  return onUi([&] {
    if (auto* line = lineEditOf(window)) return line->cursorPosition();
    if (auto* multi = multiEditOf(window)) return multi->textCursor().position();
    return 0;
  });
}

// Nothing to do for a single-line edit, which keeps its caret in view by itself.
void scrollToCaret(WindowHandle window) {
  onUi([&] {
    if (auto* multi = multiEditOf(window)) multi->ensureCursorVisible();
  });
}

void scrollLines(WindowHandle window, int lines) {
  onUi([&] {
    if (auto* multi = multiEditOf(window)) {
      QScrollBar* bar = multi->verticalScrollBar();
      // The scroll bar of a QPlainTextEdit counts lines, not pixels, so lines can be added
      // directly; a negative number scrolls up. setValue holds the result within the bar's range.
      bar->setValue(bar->value() + lines);
    }
  });
}

// Counted from 0, with the rows of a wrapped paragraph counted one by one, as the scroll bar does.
int firstVisibleLine(WindowHandle window) {
  return onUi([&] {
    if (auto* multi = multiEditOf(window)) return multi->verticalScrollBar()->value();
    return 0;
  });
}

}  // namespace ui::edit

namespace ui::button {
using namespace ui::detail;

void setCheck(WindowHandle window, bool checked) {
  onUi([&] {
    if (auto* box = widgetOf<QCheckBox>(window, ControlKind::CheckBox)) box->setChecked(checked);
  });
}

bool isChecked(WindowHandle window) {
  return onUi([&] {
    auto* box = widgetOf<QCheckBox>(window, ControlKind::CheckBox);
    return box && box->isChecked();
  });
}

}  // namespace ui::button

namespace ui::picture {

// A null handle clears the picture, and the label then shows its text again. The control keeps its
// size; the image is scaled to it.
void setImage(WindowHandle window, BitmapHandle image) {
  ui::detail::onUi([&] {
    if (auto* label = ui::detail::labelOf(window)) label->setImage(image ? image->image : QImage());
  });
}

}  // namespace ui::picture

namespace ui::choice {
using namespace ui::detail;
namespace {

QListWidget* listOf(WindowHandle window) {
  return widgetOf<QListWidget>(window, ControlKind::ListBox);
}
QComboBox* comboOf(WindowHandle window) {
  return widgetOf<QComboBox>(window, ControlKind::ComboBox);
}

// The first row that sorts after text, ignoring case, so equal texts keep the order in which they
// were added: adding "bob" to "Anna", "Bob", "carl" gives 2. This relies on the rows being in
// order already, which an insert at a chosen index can upset.
int sortedPlace(WindowHandle window, const QString& text) {
  const int rows = count(window);
  for (int row = 0; row < rows; ++row) {
    if (QString::compare(toQt(itemText(window, row)), text, Qt::CaseInsensitive) > 0) return row;
  }
  return rows;
}

}  // namespace

int add(WindowHandle window, std::u16string_view text) {
  return onUi([&] {
    const bool sorted = isLive(window) && (window->style & LVS_SORTASCENDING);
    // -1 makes insert append. The result is the row used, or -1 when window is neither a list nor
    // a combo box.
    return insert(window, sorted ? sortedPlace(window, toQt(text)) : -1, text);
  });
}

int insert(WindowHandle window, int index, std::u16string_view text) {
  return onUi([&] {
    const int rows = count(window);
    const int at = (index < 0 || index > rows) ? rows : index;
    if (auto* list = listOf(window)) {
      // Whatever the insertion does to the current row must not reach the parent as a choice by
      // the user.
      const QSignalBlocker quiet(list);
      list->insertItem(at, toQt(text));
      return at;
    }
    if (auto* combo = comboOf(window)) {
      const QSignalBlocker quiet(combo);
      combo->insertItem(at, toQt(text));
      // QComboBox selects the first item it receives by itself; this undoes that, so that nothing
      // is selected until someone chooses.
      if (combo->count() == 1) combo->setCurrentIndex(-1);
      return at;
    }
    return -1;
  });
}

bool remove(WindowHandle window, int index) {
  return onUi([&] {
    if (index < 0 || index >= count(window)) return false;
    // takeItem hands the item over to the caller, who has to delete it.
    if (auto* list = listOf(window)) delete list->takeItem(index);
    if (auto* combo = comboOf(window)) combo->removeItem(index);
    return true;
  });
}

void clear(WindowHandle window) {
  onUi([&] {
    if (auto* list = listOf(window)) list->clear();
    if (auto* combo = comboOf(window)) combo->clear();
  });
}

// 0 for any other window, so the index checks in the functions here turn down every row of a
// window that has none.
int count(WindowHandle window) {
  return onUi([&] {
    if (auto* list = listOf(window)) return list->count();
    if (auto* combo = comboOf(window)) return combo->count();
    return 0;
  });
}

int selection(WindowHandle window) {
  return onUi([&] {
    if (auto* list = listOf(window)) return list->currentRow();
    if (auto* combo = comboOf(window)) return combo->currentIndex();
    return -1;
  });
}

// -1 is allowed and clears the selection. The parent is not told; a caller that wants it to know,
// like Spinner, sends the notification itself.
bool setSelection(WindowHandle window, int index) {
  return onUi([&] {
    if (index >= count(window) || index < -1) return false;
    if (auto* list = listOf(window)) {
      const QSignalBlocker quiet(list);
      list->setCurrentRow(index);
    }
    if (auto* combo = comboOf(window)) combo->setCurrentIndex(index);
    return true;
  });
}

std::u16string itemText(WindowHandle window, int index) {
  return onUi([&]() -> std::u16string {
    if (index < 0 || index >= count(window)) return {};
    if (auto* list = listOf(window)) return fromQt(list->item(index)->text());
    if (auto* combo = comboOf(window)) return fromQt(combo->itemText(index));
    return {};
  });
}

bool setItemData(WindowHandle window, int index, LParam data) {
  return onUi([&] {
    if (index < 0 || index >= count(window)) return false;
    const QVariant value = QVariant::fromValue(static_cast<qlonglong>(data));
    if (auto* list = listOf(window)) list->item(index)->setData(Qt::UserRole, value);
    // QComboBox uses Qt::UserRole when no role is named, the same place the list branch names
    // outright. itemData reads it back from there and gives 0 for a row without data.
    if (auto* combo = comboOf(window)) combo->setItemData(index, value);
    return true;
  });
}

LParam itemData(WindowHandle window, int index) {
  return onUi([&]() -> LParam {
    if (index < 0 || index >= count(window)) return 0;
    if (auto* list = listOf(window)) return list->item(index)->data(Qt::UserRole).toLongLong();
    if (auto* combo = comboOf(window)) return combo->itemData(index).toLongLong();
    return 0;
  });
}

}  // namespace ui::choice

namespace ui::updown {
using namespace ui::detail;

// The ends may come in either order: 10 and 1 give low = 1 and high = 10. The present position is
// not touched until the next step or setPosition.
void setRange(WindowHandle window, int low, int high) {
  onUi([&] {
    if (auto* spinner = spinnerOf(window)) {
      spinner->low = std::min(low, high);
      spinner->high = std::max(low, high);
    }
  });
}

void setPosition(WindowHandle window, int position) {
  onUi([&] {
    if (auto* spinner = spinnerOf(window)) {
      // Goes through the spinner's own setPosition, so the buddy is updated and the parent hears
      // of it as it does after a click on an arrow.
      spinner->setPosition(std::clamp(position, spinner->low, spinner->high));
    }
  });
}

// With a list or combo box as buddy the answer is its selected row, -1 for none, since the user
// may have changed it there without using the arrows.
int position(WindowHandle window) {
  return onUi([&] {
    auto* spinner = spinnerOf(window);
    if (!spinner) return 0;
    if (isLive(spinner->buddy) && spinner->buddy->kind != ControlKind::Edit) {
      return choice::selection(spinner->buddy);
    }
    return spinner->position;
  });
}

// The place is worked out once, from the buddy's present geometry, so a buddy that moves or
// changes size needs another call. Both controls need the same parent, because the geometry is
// relative to it.
void setBuddy(WindowHandle window, WindowHandle buddy) {
  onUi([&] {
    auto* spinner = spinnerOf(window);
    if (!spinner || !isLive(buddy) || !buddy->widget) return;
    spinner->buddy = buddy;
    // The spinner sits inside the buddy's right edge, as tall as the buddy.
    const QRect place = buddy->widget->geometry();
    const int width = std::min(scaleX(32), place.width());
    // QRect::right() is the last column inside, hence the + 1. A buddy at 10 with a width of 100
    // has right() = 109; a spinner 32 wide starts at 78 and ends flush with the buddy.
    spinner->setGeometry(place.right() + 1 - width, place.top(), width, place.height());
    // The two overlap, so the spinner has to be on top to be seen and clicked.
    spinner->raise();
  });
}

}  // namespace ui::updown
