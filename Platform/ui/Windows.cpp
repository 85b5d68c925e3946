// SPDX-License-Identifier: GPL-3.0-or-later
// Windows: the live-window table, message delivery, the frame of top-level windows and dialogs,
// and the calls that work on any window.
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <map>
#include <unordered_set>

#include "Platform/ui/Frame.h"
#include "Platform/ui/LayerState.h"
#include "Platform/ui/Screen.h"
#include "Platform/ui/WindowRecord.h"

namespace ui::detail {
namespace {

std::unordered_set<const PlatformWindow*>& liveWindows() { return layer().live; }

std::vector<PlatformWindow*>& retiredWindows() { return layer().retired; }

}  // namespace

void activate(QWidget* frame) {
  // Synchronous activation, so that focus lands at once also on platforms without a window
  // manager (the offscreen one).
  QT_WARNING_PUSH
  QT_WARNING_DISABLE_DEPRECATED
  QApplication::setActiveWindow(frame);
  QT_WARNING_POP
}

void giveBackFocus(QWidget* owner) {
  // A hidden owner is left alone, since it could not use the keyboard.
  if (!owner || !owner->isVisible()) return;
  // The first call changes Qt's own active window at once; the second asks the window system to do
  // the same.
  activate(owner);
  owner->activateWindow();
}

namespace {

// Takes the whole subtree out of the live table, while the records stay in memory. From then on
// deliver answers 0 for each of them.
void forget(PlatformWindow* window) {
  liveWindows().erase(window);
  for (PlatformWindow* child : window->children) forget(child);
}

// A parent hears of its end before its children do, and all of them are still in the live table at
// the start, so a procedure can still read its controls while it handles WM_DESTROY.
void sendDestroy(PlatformWindow* window) {
  deliver(window, WM_DESTROY, 0, 0);
  for (PlatformWindow* child : window->children) sendDestroy(child);
}

LResult dialogDefault(PlatformWindow* dialog, MessageId message) {
  // A close nobody takes is Cancel; a Cancel nobody takes ends the dialog, so that no dialog can
  // be left without a way out.
  if (message == WM_CLOSE) {
    // The nested deliver returns 0 when the procedure does not take the Cancel. The second test is
    // needed because the procedure may have destroyed the dialog and still returned 0.
    if (!deliver(dialog, WM_COMMAND, makeWParam(IDCANCEL, 0), 0) && isLive(dialog)) {
      endDialog(dialog, IDCANCEL);
    }
  }
  return 0;
}

}  // namespace

// The pointer is only looked up and never followed, so a handle whose record has been deleted may
// be asked about. On any other thread the answer is false even for an existing window, because the
// table belongs to the user-interface thread.
bool isLive(const PlatformWindow* window) {
  return window && isUiThread() && liveWindows().count(window);
}

// The record is live from here on, before it has a widget or a procedure, which is why callers
// test both. It goes to the end of its parent's children, so it starts as the last in sibling
// order.
PlatformWindow* newWindow(WindowType type, PlatformWindow* parent) {
  auto* window = new PlatformWindow;
  window->type = type;
  window->parent = parent;
  if (parent) parent->children.push_back(window);
  liveWindows().insert(window);
  return window;
}

void retire(PlatformWindow* window) {
  // A dialog destroyed instead of ended still leaves its loop.
  if (window->loop) window->loop->exit(0);
  // Comes before the hiding below, so that events caused by hide() no longer reach a procedure in
  // this subtree.
  forget(window);
  // Leaving the parent's list also keeps deleteRetired from collecting this record twice when the
  // parent is retired before the deletion runs.
  if (window->parent) {
    auto& siblings = window->parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
    if (window->parent->menuBar == window) window->parent->menuBar = nullptr;
  }
  // The widget is deleted later, but the window has to vanish from the screen now.
  if (window->widget) window->widget->hide();
  retiredWindows().push_back(window);
  // At a greater depth some procedure is still running and may use this record. deliver then posts
  // the deletion itself when the outermost call ends.
  if (layer().deliveryDepth == 0) {
    postToUiThread(deleteRetired);
  }
}

void deleteRetired() {
  // A posted deletion can run in the nested loop of a modal dialog that a procedure has opened. It
  // gives up there, and deliver posts it again once the depth is back to 0.
  if (layer().deliveryDepth > 0) return;
  // The list is taken over before anything is deleted, so that a window retired during the
  // deletion lands in the fresh list and does not disturb the loops below.
  auto windows = std::move(retiredWindows());
  retiredWindows().clear();
  std::vector<PlatformWindow*> all;
  // Children go with their parent's widget; only the records need deleting one by one.
  std::function<void(PlatformWindow*)> collect = [&](PlatformWindow* w) {
    all.push_back(w);
    for (PlatformWindow* child : w->children) collect(child);
  };
  for (PlatformWindow* w : windows) collect(w);
  // Widgets go before records because a Frame and its ClientArea hold plain pointers to their
  // record. The QPointer is null for a widget already deleted with its parent, and deleting null
  // does nothing.
  for (PlatformWindow* w : windows) delete w->widget.data();
  for (PlatformWindow* w : all) delete w;
}

// The one gate through which the layer's messages reach a procedure. A procedure may destroy its
// own window here: retire only marks the record, and deliveryDepth keeps it in memory until the
// outermost call has returned.
LResult deliver(PlatformWindow* window, MessageId message, WParam wParam, LParam lParam) {
  if (!isLive(window) || !window->procedure) return 0;
  ++layer().deliveryDepth;
  LResult result = 0;
  if (window->type == WindowType::Dialog) {
    // A dialog's procedure can cause another message to the same dialog, so the outer message's
    // result is put aside and restored at the end. Without that the inner message would overwrite
    // it.
    const bool outerSet = window->messageResultSet;
    const LResult outerResult = window->messageResult;
    window->messageResultSet = false;
    result = window->procedure(window, message, wParam, lParam);
    // Zero means the message was not taken, so a live dialog gets its default. Otherwise a result
    // that was set replaces the returned flag: a procedure that returns 1 after setting 5 makes
    // deliver return 5.
    if (!result && isLive(window)) {
      result = dialogDefault(window, message);
    } else if (window->messageResultSet) {
      result = window->messageResult;
    }
    // Writing here is allowed even when the procedure destroyed the dialog, as the record cannot
    // be deleted before the count goes down below.
    window->messageResultSet = outerSet;
    window->messageResult = outerResult;
  } else {
    result = window->procedure(window, message, wParam, lParam);
  }
  // The deletion is posted and not done on the spot, because callers such as Frame's event
  // handlers are still running inside the widget that would be deleted.
  if (--layer().deliveryDepth == 0 && !retiredWindows().empty()) postToUiThread(deleteRetired);
  return result;
}

// Starts at the parent and skips controls that hold other controls, so the result is a window or
// dialog, or null, but never the control itself.
PlatformWindow* owner(PlatformWindow* control) {
  PlatformWindow* parent = control ? control->parent : nullptr;
  while (parent && parent->type == WindowType::Control) parent = parent->parent;
  return parent;
}

// Unlike owner, this accepts the window itself when it is already a top-level window or dialog.
PlatformWindow* frameOf(PlatformWindow* window) {
  while (window && window->type != WindowType::TopLevel && window->type != WindowType::Dialog) {
    window = window->parent;
  }
  return window;
}

void notifyCommand(PlatformWindow* control, std::uint16_t code) {
  if (!isLive(control)) return;
  // The low word carries the control's id and the high word the code, while lParam is the
  // control's handle. A control without an owner is no special case, since deliver answers 0 for
  // null.
  deliver(owner(control), WM_COMMAND, makeWParam(static_cast<std::uint16_t>(control->id), code),
          reinterpret_cast<LParam>(control));
}

PlatformWindow* fromWidget(const QWidget* widget) {
  if (!widget) return nullptr;
  // A widget without the property gives a null pointer. The live check also drops a retired
  // window, whose widget still carries the property until it is deleted.
  auto* window = static_cast<PlatformWindow*>(widget->property("quorbitWindow").value<void*>());
  return isLive(window) ? window : nullptr;
}

QString toQt(std::u16string_view text) {
  // The length is passed along, so the view need not end in a null character.
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

std::u16string fromQt(const QString& text) {
  // Building from pointer and size keeps null characters that lie inside the text.
  return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()),
                        static_cast<std::size_t>(text.size()));
}

// Adding 48, half of 96, rounds a length that is not negative to the nearest pixel: 3 at 120 dpi
// is (360 + 48) / 96 = 4, where plain division would give 3.
int scaleX(int n) { return (n * dpiX() + 48) / 96; }
int scaleY(int n) { return (n * dpiY() + 48) / 96; }

// The soft keys have no buttons under the thumb on a desktop: Ctrl+Return presses the left one,
// the Menu key and Shift+F10 (the desktop's context-menu keys) the right one, opening its menu.
bool handleSoftKeyShortcut(PlatformWindow* frame, int qtKey, int qtModifiers) {
  PlatformWindow* bar = frame->menuBar;
  if (!isLive(bar)) return false;
  // Enter on the keypad arrives with the keypad modifier set, which would make the exact
  // comparison with Control fail.
  const int modifiers = qtModifiers & ~static_cast<int>(Qt::KeypadModifier);
  int key = -1;
  if ((qtKey == Qt::Key_Return || qtKey == Qt::Key_Enter) && modifiers == Qt::ControlModifier) {
    key = 0;
  } else if ((qtKey == Qt::Key_Menu && modifiers == Qt::NoModifier) ||
             (qtKey == Qt::Key_F10 && modifiers == Qt::ShiftModifier)) {
    key = 1;
  }
  if (key < 0) return false;
  // The result is ignored on purpose of the key's routing: the shortcut counts as taken even if
  // that soft key is absent or disabled, and so goes no further.
  pressSoftKey(bar, key);
  return true;
}

namespace {

// On X the Menu key first asks the focused control for its own context menu and only then
// arrives as a key; a text or edit control took that request and showed its copy-and-paste menu,
// which then swallowed the key. In a window with soft keys the request goes unanswered, so that
// the key opens the soft key's menu as everywhere else (the mouse's context menus stay).
class KeyboardContextMenuFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  // Returning true stops the event before the watched object sees it. Installed on the
  // application, the filter is asked about the events of all its objects, so it leaves at once for
  // other event types.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::ContextMenu) return false;
    if (static_cast<QContextMenuEvent*>(event)->reason() != QContextMenuEvent::Keyboard) {
      return false;
    }
    auto* widget = qobject_cast<QWidget*>(watched);
    // The window around the widget decides, whichever control has the focus. A window without a
    // record, such as a message box, gives null here and keeps its keyboard context menus.
    PlatformWindow* frame = widget ? fromWidget(widget->window()) : nullptr;
    return frame && isLive(frame->menuBar);
  }
};

}  // namespace

void routeMenuKeyToSoftKeys(QCoreApplication& application) {
  // The application is the filter's parent and deletes it.
  application.installEventFilter(new KeyboardContextMenuFilter(&application));
}

// The order sets the priority: accelerators first, then Escape, then the soft-key shortcuts. An
// accelerator on Escape therefore replaces the Cancel of a dialog.
bool handleFrameKey(PlatformWindow* frame, int qtKey, int qtModifiers) {
  if (!isLive(frame)) return false;
  for (const Accelerator& accelerator : frame->accelerators) {
    // The modifiers must match exactly, so an accelerator for Ctrl+S does not answer to
    // Ctrl+Shift+S. The first match ends the search.
    if (accelerator.key == qtKey && accelerator.modifiers == qtModifiers) {
      deliver(frame, WM_COMMAND, makeWParam(accelerator.command, kAcceleratorCode), 0);
      return true;
    }
  }
  if (qtKey == Qt::Key_Escape) {
    // On a desktop Escape is Cancel in every dialog (Backspace deletes); a window that overrides
    // the Back key gets it as the hot key.
    if (frame->type == WindowType::Dialog) {
      deliver(frame, WM_COMMAND, makeWParam(IDCANCEL, 0), 0);
    } else if (frame->overrideBack) {
      // The key sits in the high word, which is where sendBackToFocusWindow looks for it.
      deliver(frame, WM_HOTKEY, 0, makeLParam(0, VK_TBACK));
    }
    // Escape counts as taken even in a window that does nothing with it.
    return true;
  }
  return handleSoftKeyShortcut(frame, qtKey, qtModifiers);
}

Size fullScreenSize(PlatformWindow* window) {
  if (isPhoneScreen()) {
    const QScreen* screen = window->widget->screen();
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return phoneScreenSize();
    const QSize area = screen->availableGeometry().size();
    return Size{area.width(), area.height()};
  }
  if (window->type == WindowType::TopLevel) return Size{};  // keeps its placement
  // A dialog covers the window it opened over, as it covers the screen on a phone.
  if (isLive(window->opener) && window->opener->widget) {
    const QSize area = window->opener->widget->window()->size();
    return Size{area.width(), area.height()};
  }
  return phoneScreenSize();
}

// The frame ----------------------------------------------------------------------------------

namespace {
// Lets keyPressEvent tell a dialog without an OK soft key from one whose OK key is greyed; only
// the second blocks Return.
bool hasKey(PlatformWindow* bar, int command) {
  for (const SoftKey& key : bar->keys) {
    if (key.present && key.command == command) return true;
  }
  return false;
}
}  // namespace

ClientArea::ClientArea(PlatformWindow* window) : window_(window) {}

void ClientArea::resizeEvent(QResizeEvent*) {
  // Reports the client area and not the frame, with the width in the low word and the height in
  // the high word. A soft-key bar that takes room from the client area thus leads to WM_SIZE as
  // well.
  deliver(window_, WM_SIZE, SIZE_RESTORED,
          makeLParam(static_cast<std::uint16_t>(width()), static_cast<std::uint16_t>(height())));
}

Frame::Frame(PlatformWindow* window) : window_(window) {
  setProperty("quorbitWindow", QVariant::fromValue(static_cast<void*>(window)));
  setFocusPolicy(Qt::StrongFocus);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  client_ = new ClientArea(window);
  // Frame and client area both name the same record, so fromWidget finds the window from either.
  client_->setProperty("quorbitWindow", QVariant::fromValue(static_cast<void*>(window)));
  // The stretch of 1 gives the client area all the height that a soft-key bar does not need.
  layout->addWidget(client_, 1);
  const Size screen = phoneScreenSize();
  // At least one pixel each way, in case the screen size comes out as 0.
  resize(std::max(screen.width, 1), std::max(screen.height, 1));
}

void Frame::closeEvent(QCloseEvent* event) {
  // Closing is the procedure's decision (WM_CLOSE); the frame never closes by itself.
  event->ignore();
  // The procedure may destroy the window here. The frame is then hidden but not yet deleted, so
  // this handler can still return through it.
  deliver(window_, WM_CLOSE, 0, 0);
}

void Frame::keyPressEvent(QKeyEvent* event) {
  // Keys arrive here when the frame has the focus or when the focused child has ignored them.
  if (handleFrameKey(window_, event->key(), static_cast<int>(event->modifiers()))) return;
  if (window_->type == WindowType::Dialog &&
      (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
    // Return is OK, unless the dialog has greyed its OK soft key.
    PlatformWindow* bar = window_->menuBar;
    // All three conditions are needed: without a bar, or with a bar that has no OK key, Return
    // still means OK.
    const bool greyed = isLive(bar) && hasKey(bar, IDOK) && !ui::isSoftKeyEnabled(bar, IDOK);
    if (!greyed) deliver(window_, WM_COMMAND, makeWParam(IDOK, 0), 0);
    return;
  }
  QWidget::keyPressEvent(event);
}

void Frame::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  // Sent when the frame itself gets the focus, not when one of its controls does.
  deliver(window_, WM_SETFOCUS, 0, 0);
}

void placeMenuBar(PlatformWindow* frame, PlatformWindow* bar) {
  // The cast relies on the frame's widget being a Frame, whose constructor sets a QVBoxLayout. The
  // client area was added there first, so the bar lands below it.
  auto* layout = static_cast<QVBoxLayout*>(frame->widget->layout());
  layout->addWidget(bar->widget);
}

}  // namespace ui::detail

namespace ui {
using namespace detail;

WindowHandle createWindow(std::u16string_view title, WindowProc procedure, void* createParam) {
  return onUi([&]() -> WindowHandle {
    if (!initialize()) return nullptr;
    PlatformWindow* window = newWindow(WindowType::TopLevel, nullptr);
    window->procedure = procedure;
    auto* frame = new Frame(window);
    window->widget = frame;
    window->client = frame->client();
    frame->setWindowTitle(toQt(title));
    CreateRecord record;
    record.createParam = createParam;
    record.rect = Rect{0, 0, frame->width(), frame->height()};
    if (deliver(window, WM_CREATE, 0, reinterpret_cast<LParam>(&record)) == -1) {
      retire(window);
      return nullptr;
    }
    if (!isLive(window)) return nullptr;
    // A phone's window takes the whole screen; a desktop window opens where its procedure put it
    // (setWindowPlacement).
    if (isPhoneScreen()) frame->setWindowState(frame->windowState() | Qt::WindowFullScreen);
    frame->show();
    activate(frame);
    return window;
  });
}

bool destroyWindow(WindowHandle window) {
  return onUi([&] {
    if (!isLive(window)) return false;
    sendDestroy(window);
    // A procedure may already have retired the window while it handled WM_DESTROY. Retiring it
    // again would put it on the list twice, and the record would be deleted twice.
    if (isLive(window)) retire(window);
    return true;
  });
}

bool isWindow(WindowHandle window) {
  return onUi([&] { return isLive(window); });
}

LResult sendMessage(WindowHandle window, MessageId message, WParam wParam, LParam lParam) {
  return onUi([&] { return deliver(window, message, wParam, lParam); });
}

bool postMessage(WindowHandle window, MessageId message, WParam wParam, LParam lParam) {
  // A worker never waits here: it cannot tell whether the window still exists, so the check
  // happens on delivery.
  if (!isUiThread()) {
    // From a worker, true means only that the message was queued; null is the one handle that can
    // be refused here.
    return window && postToUiThread([=] { deliver(window, message, wParam, lParam); });
  }
  if (!isLive(window)) return false;
  // The arguments are copied into the task, but whatever wParam or lParam point to must last until
  // the delivery.
  return postToUiThread([=] { deliver(window, message, wParam, lParam); });
}

MessageId registerWindowMessage(std::u16string_view name) {
  return onUi([&]() -> MessageId {
    auto& names = layer().registeredNames;
    auto found = names.find(std::u16string(name));
    if (found != names.end()) return found->second;
    // The number of names so far gives the next id, so the third name gets kFirstRegisteredMessage
    // + 2. Taking a name out of the map would let an id be given twice.
    const MessageId id = kFirstRegisteredMessage + static_cast<MessageId>(names.size());
    names.emplace(std::u16string(name), id);
    return id;
  });
}

LResult defaultWindowProc(WindowHandle window, MessageId message, WParam, LParam) {
  if (message == WM_CLOSE) destroyWindow(window);
  return 0;
}

WindowProc subclassWindow(WindowHandle window, WindowProc procedure) {
  return onUi([&]() -> WindowProc {
    if (!isLive(window)) return nullptr;
    WindowProc previous = window->procedure;
    window->procedure = procedure;
    return previous;
  });
}

LResult callWindowProc(WindowProc procedure, WindowHandle window, MessageId message, WParam wParam,
                       LParam lParam) {
  // Calls the procedure directly, past deliver: there is no live check, no count in deliveryDepth
  // and no dialog default. It suits a procedure that deliver is already running and that passes
  // its message on.
  return procedure ? onUi([&] { return procedure(window, message, wParam, lParam); }) : 0;
}

void setUserData(WindowHandle window, void* data) {
  onUi([&] {
    if (isLive(window)) window->userData = data;
  });
}

void* userData(WindowHandle window) {
  return onUi([&]() -> void* { return isLive(window) ? window->userData : nullptr; });
}

std::uint32_t windowStyle(WindowHandle window) {
  return onUi([&]() -> std::uint32_t { return isLive(window) ? window->style : 0; });
}

void setWindowStyle(WindowHandle window, std::uint32_t style) {
  onUi([&] {
    if (isLive(window)) window->style = style;
  });
}

// Searches the direct children only, in sibling order, so of two controls with the same id the
// earlier one is found.
WindowHandle control(WindowHandle parent, int id) {
  return onUi([&]() -> WindowHandle {
    if (!isLive(parent)) return nullptr;
    for (PlatformWindow* child : parent->children) {
      if (child->type == WindowType::Control && child->id == id) return child;
    }
    return nullptr;
  });
}

bool setWindowOrder(WindowHandle control, WindowOrder place) {
  return onUi([&] {
    if (!isLive(control) || !control->parent) return false;
    auto& siblings = control->parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), control), siblings.end());
    // The iterators are taken after the erase, which has invalidated earlier ones. Top means first
    // in the list and so first in the focus order.
    siblings.insert(place == WindowOrder::Top ? siblings.begin() : siblings.end(), control);
    // Focus moves between the controls in the same order.
    QWidget* previous = nullptr;
    for (PlatformWindow* sibling : siblings) {
      if (sibling->type != WindowType::Control || !sibling->widget) continue;
      // Each call links one pair, so controls A, B and C need A to B and then B to C, in that
      // order.
      if (previous) QWidget::setTabOrder(previous, sibling->widget);
      previous = sibling->widget;
    }
    return true;
  });
}

WindowHandle nextInOrder(WindowHandle control) {
  return onUi([&]() -> WindowHandle {
    if (!isLive(control) || !control->parent) return nullptr;
    const auto& siblings = control->parent->children;
    auto at = std::find(siblings.begin(), siblings.end(), control);
    // The increment happens only if the control was found, and a control in last place then gives
    // null.
    if (at == siblings.end() || ++at == siblings.end()) return nullptr;
    return *at;
  });
}

int controlId(WindowHandle window) {
  return onUi([&] { return isLive(window) ? window->id : 0; });
}

WindowHandle parentOf(WindowHandle window) {
  return onUi([&]() -> WindowHandle { return isLive(window) ? window->parent : nullptr; });
}

void enable(WindowHandle window, bool enabled) {
  onUi([&] {
    if (isLive(window) && window->widget) window->widget->setEnabled(enabled);
  });
}

bool isEnabled(WindowHandle window) {
  // Qt also reports a control as disabled while a parent of it is.
  return onUi([&] { return isLive(window) && window->widget && window->widget->isEnabled(); });
}

void show(WindowHandle window, bool visible) {
  onUi([&] {
    if (isLive(window) && window->widget) window->widget->setVisible(visible);
  });
}

bool isVisible(WindowHandle window) {
  // Asks whether the window was hidden itself, so a control that is shown counts as visible even
  // while its parent is not on the screen.
  return onUi([&] { return isLive(window) && window->widget && !window->widget->isHidden(); });
}

WindowHandle setFocus(WindowHandle window) {
  return onUi([&]() -> WindowHandle {
    // Read first, because activating the other window can already move the focus.
    WindowHandle previous = focus();
    if (isLive(window) && window->widget) {
      window->widget->activateWindow();
      window->widget->setFocus(Qt::OtherFocusReason);
    }
    return previous;
  });
}

WindowHandle focus() {
  return onUi([&]() -> WindowHandle {
    // The focus may be on an inner widget without a record, such as the edit field inside a
    // compound control, so the search climbs to the nearest one that has a record.
    for (QWidget* widget = QApplication::focusWidget(); widget; widget = widget->parentWidget()) {
      if (PlatformWindow* window = fromWidget(widget)) return window;
    }
    return nullptr;
  });
}

Rect clientRect(WindowHandle window) {
  return onUi([&]() -> Rect {
    if (!isLive(window) || !window->client) return Rect{};
    return Rect{0, 0, window->client->width(), window->client->height()};
  });
}

Rect rectInParent(WindowHandle window) {
  return onUi([&]() -> Rect {
    if (!isLive(window) || !window->widget) return Rect{};
    const QRect g = window->widget->geometry();
    // Right and bottom are computed because QRect::right() is one less: x 10 with width 50 gives
    // 60 here, where QRect would say 59.
    return Rect{g.x(), g.y(), g.x() + g.width(), g.y() + g.height()};
  });
}

bool moveWindow(WindowHandle window, const Rect& rect) {
  return onUi([&] {
    if (!isLive(window) || !window->widget) return false;
    // Only a control is placed at the rectangle's corner; a window or dialog takes the size and
    // stays where it is.
    if (window->type == WindowType::Control) {
      window->widget->setGeometry(rect.left, rect.top, std::max(rect.width(), 0),
                                  std::max(rect.height(), 0));
    } else {
      window->widget->resize(std::max(rect.width(), 1), std::max(rect.height(), 1));
    }
    return true;
  });
}

void invalidate(WindowHandle window) {
  onUi([&] {
    // Only schedules a repaint, so several calls before the next event round end in one painting.
    if (isLive(window) && window->widget) window->widget->update();
  });
}

bool initDialogFullScreen(WindowHandle dialog) {
  return onUi([&] {
    if (!isLive(dialog) || !dialog->widget || dialog->type == WindowType::Control) return false;
    const Size size = fullScreenSize(dialog);
    if (size.width > 0) dialog->widget->resize(std::max(size.width, 1), std::max(size.height, 1));
    return true;
  });
}

bool windowPlacement(WindowHandle window, WindowPlacement& placement) {
  return onUi([&] {
    if (!isLive(window) || window->type != WindowType::TopLevel || !window->widget) return false;
    const QRect normal = window->widget->normalGeometry();
    placement.normal = Rect{normal.x(), normal.y(), normal.x() + normal.width(),
                            normal.y() + normal.height()};
    placement.maximized = window->widget->isMaximized();
    return true;
  });
}

bool setWindowPlacement(WindowHandle window, const WindowPlacement& placement) {
  return onUi([&] {
    if (!isLive(window) || window->type != WindowType::TopLevel || !window->widget) return false;
    QWidget* frame = window->widget;
    const Rect& r = placement.normal;
    frame->setWindowState(frame->windowState() & ~Qt::WindowMaximized);
    frame->setGeometry(r.left, r.top, std::max(r.width(), 1), std::max(r.height(), 1));
    if (placement.maximized) frame->setWindowState(frame->windowState() | Qt::WindowMaximized);
    return true;
  });
}

bool saveWindowPicture(WindowHandle window, std::u16string_view path) {
  return onUi([&] {
    if (!isLive(window) || !window->widget) return false;
    // The picture is rendered from the widgets, so other windows lying over this one do not appear
    // in it. The format is PNG whatever the path ends in.
    return window->widget->grab().save(toQt(path), "PNG");
  });
}

bool sendBackToFocusWindow(MessageId message, WParam, LParam lParam) {
  return onUi([&] {
    if (message != WM_HOTKEY || hiWord(static_cast<std::uintptr_t>(lParam)) != VK_TBACK) {
      return false;
    }
    QWidget* focused = QApplication::focusWidget();
    if (auto* line = qobject_cast<QLineEdit*>(focused)) {
      // A read-only edit answers false, so the caller learns that nothing was deleted.
      if (line->isReadOnly()) return false;
      line->backspace();
      return true;
    }
    if (auto* text = qobject_cast<QPlainTextEdit*>(focused)) {
      if (text->isReadOnly()) return false;
      // textCursor() gives a copy, so it is set back after the deletion to put the visible caret
      // where the copy now stands.
      QTextCursor cursor = text->textCursor();
      cursor.deletePreviousChar();
      text->setTextCursor(cursor);
      return true;
    }
    return false;
  });
}

}  // namespace ui
