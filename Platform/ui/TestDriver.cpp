// SPDX-License-Identifier: GPL-3.0-or-later
// Input as a person gives it, for tests: key and mouse events go through the application's normal
// delivery, so they reach the same handlers as real input.
#include "Platform/ui/TestDriver.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <memory>

#include "Platform/ui/HtmlView.h"
#include "Platform/ui/Menu.h"
#include "Platform/ui/WindowRecord.h"

namespace ui::testing {
using namespace ui::detail;
namespace {

int qtKeyOf(int virtualKey) {
  switch (virtualKey) {
    case VK_BACK:
      return Qt::Key_Backspace;
    case VK_TAB:
      return Qt::Key_Tab;
    case VK_RETURN:
      return Qt::Key_Return;
    case VK_ESCAPE:
      return Qt::Key_Escape;
    case VK_PRIOR:
      return Qt::Key_PageUp;
    case VK_NEXT:
      return Qt::Key_PageDown;
    case 0x23:  // End
      return Qt::Key_End;
    case 0x24:  // Home
      return Qt::Key_Home;
    case VK_LEFT:
      return Qt::Key_Left;
    case VK_UP:
      return Qt::Key_Up;
    case VK_RIGHT:
      return Qt::Key_Right;
    case VK_DOWN:
      return Qt::Key_Down;
    case VK_DELETE:
      return Qt::Key_Delete;
    case VK_APPS:
      return Qt::Key_Menu;
    default:
      if (virtualKey >= 0x70 && virtualKey <= 0x87) return Qt::Key_F1 + (virtualKey - 0x70);
      return virtualKey;  // letters and digits share their codes
  }
}

void sendKey(QWidget* target, int qtKey, const QString& text,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool autoRepeat = false) {
  // The driver acts on what is on the screen, as a person who has seen it: never a key pressed
  // before a dialog appeared.
  liftKeyGuard(target->window());
  QKeyEvent press(QEvent::KeyPress, qtKey, modifiers, text, autoRepeat);
  QApplication::sendEvent(target, &press);
  QKeyEvent release(QEvent::KeyRelease, qtKey, modifiers, text, autoRepeat);
  QApplication::sendEvent(target, &release);
}

// Returns the focused widget itself, not the window, when the window's widget is among its
// ancestors. Focus in some other window does not count, and the key then goes to the window's own
// widget.
QWidget* keyTarget(PlatformWindow* window) {
  QWidget* focused = QApplication::focusWidget();
  for (QWidget* w = focused; w; w = w->parentWidget()) {
    if (w == window->widget) return focused;
  }
  return window->widget;
}

}  // namespace

void typeText(WindowHandle edit, std::u16string_view text) {
  onUi([&] {
    if (!isLive(edit) || !edit->widget) return;
    edit->widget->setFocus(Qt::OtherFocusReason);
    for (char16_t unit : text) {
      const QString character = QString(QChar(unit));
      // An edit inserts by the event's text, so an unknown key code is enough for ordinary
      // characters. A line break goes as Return, so that it is handled as that key.
      sendKey(edit->widget, unit == u'\n' ? int(Qt::Key_Return) : int(Qt::Key_unknown), character);
    }
  });
}

// On X the Menu key first comes as a keyboard request for target's context menu. A menu that
// request opens (at once, or in a loop of its own) gets the key itself, as it has the keyboard
// then, and is closed again; true then.
bool contextMenuTookKey(QWidget* target, Qt::KeyboardModifiers held) {
  struct Request {
    // A pop-up that was open before the request must not be taken for one that the request opened.
    QPointer<QWidget> before = QApplication::activePopupWidget();
    bool open = true;
    bool tookKey = false;
    bool giveKeyToNewMenu() {
      QWidget* popup = QApplication::activePopupWidget();
      if (!popup || popup == before) return false;
      sendKey(popup, Qt::Key_Menu, QString());
      popup->close();
      tookKey = true;
      return true;
    }
  };
  // Shared with the timer, whose callback may run only after this function has returned.
  auto request = std::make_shared<Request>();
  // If the handler runs its menu in a nested event loop, sendEvent does not return until the menu
  // closes. The timer fires inside that loop, gives the menu its key and closes it, which lets the
  // loop end.
  QTimer::singleShot(0, [request] {
    if (request->open) request->giveKeyToNewMenu();
  });
  const QPoint centre = target->rect().center();
  QContextMenuEvent event(QContextMenuEvent::Keyboard, centre, target->mapToGlobal(centre), held);
  QApplication::sendEvent(target, &event);
  // From here on a timer that has not fired yet does nothing, so it cannot close a menu opened
  // later.
  request->open = false;
  // When the timer has done the work, tookKey ends the test. Otherwise this catches a menu that
  // was shown without a loop and is still open.
  return request->tookKey || request->giveKeyToNewMenu();
}

namespace {
// One press and release of virtualKey on window's focused control; autoRepeat marks it as a
// repeat of a key that is held down.
void sendPress(WindowHandle window, int virtualKey, int modifiers, bool autoRepeat) {
  onUi([&] {
    if (!isLive(window) || !window->widget) return;
    const int key = qtKeyOf(virtualKey);
    Qt::KeyboardModifiers held = Qt::NoModifier;
    if (modifiers & kShift) held |= Qt::ShiftModifier;
    if (modifiers & kControl) held |= Qt::ControlModifier;
    QWidget* target = keyTarget(window);
    if (key == Qt::Key_Menu && contextMenuTookKey(target, held)) return;
    const bool printable = key >= Qt::Key_0 && key <= Qt::Key_Z && !(modifiers & kControl);
    sendKey(target, key, printable ? QString(QChar(key)).toLower() : QString(), held, autoRepeat);
  });
}
}  // namespace

void pressKey(WindowHandle window, int virtualKey, int modifiers) {
  sendPress(window, virtualKey, modifiers, false);
}

void holdKey(WindowHandle window, int virtualKey, int repeats) {
  sendPress(window, virtualKey, 0, false);
  for (int i = 0; i < repeats; ++i) sendPress(window, virtualKey, 0, true);
}

bool pressKeyInMenu(int virtualKey) {
  return onUi([&] {
    QWidget* popup = QApplication::activePopupWidget();
    if (!popup) return false;
    sendKey(popup, qtKeyOf(virtualKey), QString());
    // A chosen item's command is queued behind the menu's key handling; the loop would run it
    // before the next thing a person does, so the driver runs it here too.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    return true;
  });
}

namespace {
const QAction* actionFor(const QMenu* menu, int command) {
  for (const QAction* action : menu->actions()) {
    if (action->menu()) {
      if (const QAction* inner = actionFor(action->menu(), command)) return inner;
    } else if (!action->isSeparator() && action->data().toInt() == command) {
      return action;
    }
  }
  return nullptr;
}
}  // namespace

std::u16string openMenuShortcut(int command) {
  return onUi([&]() -> std::u16string {
    const auto* menu = qobject_cast<const QMenu*>(QApplication::activePopupWidget());
    const QAction* action = menu ? actionFor(menu, command) : nullptr;
    return action ? fromQt(action->shortcut().toString(QKeySequence::PortableText))
                  : std::u16string();
  });
}

namespace {
Rect boundsOf(const QWidget* widget) {
  const QPoint origin = widget->mapToGlobal(QPoint(0, 0));
  // Right and bottom lie one past the last pixel: x 10 with width 100 gives right 110.
  return Rect{origin.x(), origin.y(), origin.x() + widget->width(), origin.y() + widget->height()};
}
}  // namespace

Rect screenBounds(WindowHandle window) {
  return onUi([&] {
    // A control's handle is accepted too: frameOf climbs to the window or dialog around it. A dead
    // window gives an empty rectangle.
    PlatformWindow* frame = isLive(window) ? frameOf(window) : nullptr;
    return frame && frame->widget ? boundsOf(frame->widget) : Rect{};
  });
}

bool openPopupBounds(Rect& bounds) {
  return onUi([&] {
    QWidget* open = QApplication::activePopupWidget();
    // A message box is a modal dialog to Qt and not a pop-up, so it needs a query of its own. An
    // open pop-up comes first.
    if (!open) open = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!open || !open->isVisible()) return false;
    bounds = boundsOf(open);
    return true;
  });
}

bool dismissMessageBox() {
  return onUi([&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return false;
    box->reject();
    return true;
  });
}

bool chooseFileInChooser(std::u16string_view path) {
  return onUi([&] {
    QFileDialog* chooser = openPictureChooser();
    if (!chooser) return false;
    chooser->selectFile(toQt(path));
    static_cast<QDialog*>(chooser)->accept();  // the chooser's own checks run
    return true;
  });
}

bool leaveChooser() {
  return onUi([&] {
    QFileDialog* chooser = openPictureChooser();
    if (!chooser) return false;
    chooser->reject();
    return true;
  });
}

bool showsWholeText(WindowHandle control) {
  return onUi([&] {
    // Only a live button can fail this check; a dead handle or another kind of control counts as
    // showing its text.
    if (!isLive(control)) return true;
    auto* button = qobject_cast<QAbstractButton*>(control->widget.data());
    return !button || button->sizeHint().width() <= button->width();
  });
}

bool pressSoftKey(WindowHandle window, int key) {
  // The qualifier is needed: the plain name would find this very function, which hides the one in
  // detail.
  return onUi([&] { return isLive(window) && detail::pressSoftKey(window->menuBar, key); });
}

bool chooseMenuItem(WindowHandle window, int key, int command) {
  return onUi([&] {
    // The range check on key guards the index into the two-element keys array.
    if (!isLive(window) || !isLive(window->menuBar) || key < 0 || key > 1) return false;
    const SoftKey& soft = window->menuBar->keys[key];
    if (!soft.present || !soft.enabled || !soft.menu) return false;
    MenuObject* menu = soft.menu.get();
    // The procedure may grey or enable items in answer to this message, so the item's state is
    // read only afterwards.
    deliver(window, WM_INITMENUPOPUP, reinterpret_cast<WParam>(menu), 0);
    const int state = menuItemState(menu, static_cast<std::uint32_t>(command), MF_BYCOMMAND);
    if (state < 0 || (state & MF_GRAYED)) return false;
    // The high word is 0 for a menu choice, whereas handleFrameKey puts kAcceleratorCode there.
    deliver(window, WM_COMMAND, makeWParam(static_cast<std::uint16_t>(command), 0), 0);
    return true;
  });
}

void tap(WindowHandle control, Point point) {
  onUi([&] {
    if (!isLive(control) || !control->widget) return;
    if (auto* button = qobject_cast<QAbstractButton*>(control->widget.data())) {
      // The point plays no part for a button, and click() does nothing on a disabled one.
      button->click();
      return;
    }
    QWidget* target = control->widget;
    // A control made of buttons (the spinner): the button under the point is pressed.
    if (auto* inner = qobject_cast<QAbstractButton*>(target->childAt(point.x, point.y))) {
      inner->click();
      return;
    }
    // A scroll area takes its mouse input on the viewport, which is also where the rows of a list
    // lie.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(target)) target = area->viewport();
    const QPointF at(point.x, point.y);
    const QPointF global = target->mapToGlobal(at);
    QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    // No button is held any more at the release, so the set of pressed buttons is empty while the
    // changed button is still the left one.
    QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(target, &release);
  });
}

bool tapLink(WindowHandle view, std::u16string_view target) {
  return onUi([&] { return isLive(view) && tapHtmlLink(view, toQt(target)); });
}

void repaint(WindowHandle window) {
  onUi([&] {
    if (!isLive(window) || !window->widget) return;
    QWidget* target = window->widget;
    // Repainting the scroll area itself would leave out its contents, which are drawn on the
    // viewport.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(target)) target = area->viewport();
    target->repaint();
  });
}

void processEvents() {
  onUi([] {
    // Handling a call or event in the first round may queue another one, which the second round
    // picks up.
    drainPendingCalls();
    QApplication::processEvents();
    drainPendingCalls();
    QApplication::processEvents();
  });
}

int menuBarCount(WindowHandle window) {
  return onUi([&] {
    if (!isLive(window)) return 0;
    int bars = 0;
    // Counts the children instead of reading window->menuBar, which can name one bar at most.
    for (PlatformWindow* child : window->children) {
      if (child->type == WindowType::MenuBar && isLive(child)) ++bars;
    }
    return bars;
  });
}

}  // namespace ui::testing
