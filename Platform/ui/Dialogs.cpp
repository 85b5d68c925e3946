// SPDX-License-Identifier: GPL-3.0-or-later
// Modal dialogs from the templates of the resource bundle, each run in a nested event loop on the
// user-interface thread.
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <map>

#include "Platform/res/Resources.h"
#include "Platform/ui/Accessible.h"
#include "Platform/ui/Controls.h"
#include "Platform/ui/Frame.h"
#include "Platform/ui/ModalHook.h"
#include "Platform/ui/ModalHookCall.h"
#include "Platform/ui/Screen.h"
#include "Platform/ui/WindowRecord.h"

namespace ui::detail {
namespace {

const std::map<QString, ControlKind>& kinds() {
  static const std::map<QString, ControlKind> table = {
      {"label", ControlKind::Label},       {"picture", ControlKind::Picture},
      {"edit", ControlKind::Edit},         {"button", ControlKind::Button},
      {"checkbox", ControlKind::CheckBox}, {"listbox", ControlKind::ListBox},
      {"combobox", ControlKind::ComboBox}, {"updown", ControlKind::UpDown},
      {"listview", ControlKind::ListView}, {"html", ControlKind::Html},
  };
  return table;
}

const std::map<QString, std::uint32_t>& styleFlags() {
  static const std::map<QString, std::uint32_t> table = {
      {"hidden", kStyleHidden},
      {"disabled", kStyleDisabled},
      {"center", kStyleCenter},
      {"right", kStyleRight},
      {"sort", LVS_SORTASCENDING},
      {"wordbreak", kStyleWordBreak},
      {"notify", kStyleNotify},
      {"multiline", kStyleMultiLine},
      {"password", kStylePassword},
      {"readonly", kStyleReadOnly},
      {"number", kStyleNumber},
      {"vscroll", kStyleVScroll},
      {"autohscroll", kStyleAutoHScroll},
      {"default", kStyleDefault},
      {"wrap", kStyleWrap},
      {"horizontal", kStyleHorizontal},
  };
  return table;
}

struct ControlTemplate {
  ControlKind kind = ControlKind::Label;
  int id = 0;
  Rect rect;
  std::u16string text;
  std::uint32_t style = 0;
  int image = 0;
  int buddy = 0;
  int low = 0;
  int high = 100;
};

struct DialogTemplate {
  std::u16string title;
  int width = 240;
  int height = 320;
  std::vector<ControlTemplate> controls;
};

std::u16string textOf(const QJsonObject& object, const char* literal, const char* stringId) {
  if (object.contains(stringId)) return res::string(object.value(stringId).toInt());
  return res::templateText("dialogs", fromQt(object.value(literal).toString()));
}

bool parseControl(const QJsonObject& object, ControlTemplate& control) {
  auto kind = kinds().find(object.value("kind").toString());
  const QJsonArray rect = object.value("rect").toArray();
  if (kind == kinds().end() || rect.size() != 4) return false;
  control.kind = kind->second;
  control.id = object.value("id").toInt();
  control.rect = Rect{scaleX(rect[0].toInt()), scaleY(rect[1].toInt()), 0, 0};
  control.rect.right = control.rect.left + scaleX(rect[2].toInt());
  control.rect.bottom = control.rect.top + scaleY(rect[3].toInt());
  control.text = textOf(object, "text", "string");
  control.image = object.value("image").toInt();
  control.buddy = object.value("buddy").toInt();
  const QJsonArray range = object.value("range").toArray();
  if (range.size() == 2) {
    control.low = range[0].toInt();
    control.high = range[1].toInt();
  }
  for (const QJsonValue flag : object.value("style").toArray()) {
    auto found = styleFlags().find(flag.toString());
    if (found == styleFlags().end()) return false;
    control.style |= found->second;
  }
  return true;
}

bool parseTemplate(int templateId, DialogTemplate& dialog) {
  const std::string_view bytes = res::bytes("dialogs/" + std::to_string(templateId) + ".json");
  if (bytes.empty()) return false;
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(
      QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())), &error);
  if (error.error != QJsonParseError::NoError || !document.isObject()) return false;
  const QJsonObject root = document.object();
  dialog.title = textOf(root, "title", "titleString");
  const QJsonArray size = root.value("size").toArray();
  if (size.size() == 2) {
    dialog.width = scaleX(size[0].toInt());
    dialog.height = scaleY(size[1].toInt());
  }
  for (const QJsonValue value : root.value("controls").toArray()) {
    ControlTemplate control;
    if (!parseControl(value.toObject(), control)) return false;
    dialog.controls.push_back(std::move(control));
  }
  return true;
}

PlatformWindow* buildDialog(const DialogTemplate& dialog, int templateId, DialogProc procedure) {
  PlatformWindow* window = newWindow(WindowType::Dialog, nullptr);
  window->procedure = procedure;
  window->templateId = templateId;
  auto* frame = new Frame(window);
  window->widget = frame;
  window->client = frame->client();
  frame->setWindowTitle(toQt(dialog.title));
  frame->setWindowModality(Qt::ApplicationModal);
  frame->client()->setMinimumSize(0, 0);
  frame->resize(std::max(dialog.width, 1), std::max(dialog.height, 1));
  for (const ControlTemplate& control : dialog.controls) {
    makeControl(window, control.kind, control.id, control.rect, control.style, control.text,
                control.image);
  }
  for (const ControlTemplate& control : dialog.controls) {
    if (control.kind != ControlKind::UpDown) continue;
    WindowHandle spinner = ui::control(window, control.id);
    updown::setRange(spinner, control.low, control.high);
    if (control.buddy) updown::setBuddy(spinner, ui::control(window, control.buddy));
  }
  labelControls(window);
  return window;
}

void focusFirstControl(PlatformWindow* dialog) {
  for (PlatformWindow* child : dialog->children) {
    if (child->type == WindowType::Control && child->widget && child->widget->isEnabled() &&
        child->widget->focusPolicy() != Qt::NoFocus && child->kind != ControlKind::Label) {
      child->widget->setFocus(Qt::OtherFocusReason);
      return;
    }
  }
  // Without a control to type in or choose from, the dialog itself has the keys (Return is OK),
  // not the first link that Tab reaches.
  dialog->widget->setFocus(Qt::OtherFocusReason);
}

// A dialog that opens with a one-line edit focused shows the edit's initial text selected, as
// dialogs do on every desktop: typing replaces the offered text (a name, an address) instead of
// adding to it. Called once the dialog has set its controls up, so the text is there.
void selectInitialText(PlatformWindow* dialog) {
  if (!isLive(dialog) || !dialog->widget) return;
  if (auto* edit = qobject_cast<QLineEdit*>(dialog->widget->focusWidget())) edit->selectAll();
}

// The top-level window of the window that opens a dialog, if it still exists.
QWidget* ownerFrame(WindowHandle owner) {
  if (!isLive(owner) || !owner->widget) return nullptr;
  return owner->widget->window();
}

// Places frame centred over owner, by the size frame has now, and on the owner's screen with room
// for the title bar the window manager puts above it.
void centreOver(QWidget& frame, const QWidget* owner) {
  if (!owner) return;
  // By the windows' own areas, without the frames the window manager adds: a frame is not known
  // yet for a window that is not shown, and a move by frames misplaced the dialog by its border.
  const QRect area = owner->geometry();
  int x = area.x() + (area.width() - frame.width()) / 2;
  int y = area.y() + (area.height() - frame.height()) / 2;
  if (const QScreen* screen = owner->screen()) {
    const QRect free = screen->availableGeometry();
    const int titleBar = std::max(owner->geometry().top() - owner->frameGeometry().top(), 0);
    x = std::clamp(x, free.left(), std::max(free.left(), free.right() + 1 - frame.width()));
    y = std::clamp(y, free.top() + titleBar,
                   std::max(free.top() + titleBar, free.bottom() + 1 - frame.height()));
  }
  frame.setGeometry(x, y, frame.width(), frame.height());
}

// Watches a window for the moment it is shown on the screen.
class ExposeWatch : public QObject {
 public:
  explicit ExposeWatch(QEventLoop& loop) : loop_(loop) {}

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
      loop_.quit();
    }
    return false;
  }

 private:
  QEventLoop& loop_;
};

// A window just shown is placed by the window manager a moment later; until then its place is
// the one asked for, or 0,0. A dialog opened at once over it (the first sign-in) was centred on
// that and opened with its title bar off the screen. This waits, at most a second, for the
// window manager to show the owner first.
void waitUntilShown(QWidget* owner) {
  QWindow* handle = owner ? owner->windowHandle() : nullptr;
  if (!handle || !owner->isVisible() || handle->isExposed()) return;
  QEventLoop loop;
  ExposeWatch watch(loop);
  handle->installEventFilter(&watch);
  QTimer::singleShot(1000, &loop, &QEventLoop::quit);
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  handle->removeEventFilter(&watch);
}

// On a desktop a dialog is at most the size of the window it opens over.
void fitInside(QWidget& frame, const QWidget* owner) {
  if (!owner || isPhoneScreen()) return;
  const QSize room = owner->size();
  if (frame.width() > room.width() || frame.height() > room.height()) {
    frame.resize(std::min(frame.width(), room.width()), std::min(frame.height(), room.height()));
  }
}

// On the desktop a dialog belongs to the window that opened it: the window manager keeps it above
// that window (and out of the task bar), and it opens centred over it, which for a dialog the size
// of the phone's screen means covering it as on the phone.
void attachToOwner(QWidget& frame, QWidget* owner) {
  if (!owner) return;
  frame.setWindowFlags(frame.windowFlags() | Qt::Dialog);
  frame.winId();  // makes the native window, whose owner is then set
  if (QWindow* own = frame.windowHandle(); own && owner->windowHandle()) {
    own->setTransientParent(owner->windowHandle());
  }
  centreOver(frame, owner);
}

std::intptr_t runDialog(int templateId, WindowHandle owner, DialogProc procedure,
                        LParam initParam) {
  DialogTemplate dialog;
  if (!initialize() || !parseTemplate(templateId, dialog)) return -1;
  PlatformWindow* window = buildDialog(dialog, templateId, procedure);
  QWidget* frame = window->widget;
  const QPointer<QWidget> ownerTop = ownerFrame(owner);
  if (isLive(owner)) window->opener = frameOf(owner);
  waitUntilShown(ownerTop);
  if (!isLive(window)) return IDCANCEL;
  fitInside(*frame, ownerTop);
  attachToOwner(*frame, ownerTop);
  guardKeys(frame);
  frame->show();
  activate(frame);
  focusFirstControl(window);
  const QSize templateSize = frame->size();
  deliver(window, WM_INITDIALOG, 0, initParam);
  selectInitialText(window);
  // Most dialogs take the full phone screen as they start, which is larger than their template:
  // centred by the template's size, each dialog sat lower than its owner and nested ones crept
  // down the screen.
  if (isLive(window) && ownerTop && frame->size() != templateSize) {
    fitInside(*frame, ownerTop);
    centreOver(*frame, ownerTop);
  }
  if (isLive(window) && !window->ended) {
    ModalEvent event;
    event.kind = ModalEvent::Kind::Dialog;
    event.templateId = templateId;
    event.window = window;
    event.caption = fromQt(frame->windowTitle());
    callModalHook(event);
  }
  if (isLive(window) && !window->ended) {
    QEventLoop loop;
    window->loop = &loop;
    loop.exec(QEventLoop::DialogExec);
  }
  const std::intptr_t result = isLive(window) && window->ended ? window->result : IDCANCEL;
  if (isLive(window)) {
    window->loop = nullptr;
    destroyWindow(window);
  }
  giveBackFocus(ownerTop);
  return result;
}

}  // namespace
}  // namespace ui::detail

namespace ui {
using namespace detail;

std::intptr_t dialogBox(int templateId, WindowHandle owner, DialogProc procedure,
                        LParam initParam) {
  return onUi([&] { return runDialog(templateId, owner, procedure, initParam); });
}

bool endDialog(WindowHandle dialog, std::intptr_t result) {
  return onUi([&] {
    if (!isLive(dialog) || dialog->type != WindowType::Dialog || dialog->ended) return false;
    dialog->ended = true;
    dialog->result = result;
    if (dialog->loop) dialog->loop->exit(0);
    return true;
  });
}

void setDialogMessageResult(WindowHandle dialog, LResult result) {
  onUi([&] {
    if (!isLive(dialog) || dialog->type != WindowType::Dialog) return;
    dialog->messageResultSet = true;
    dialog->messageResult = result;
  });
}

}  // namespace ui
