// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Inside the window layer: what a WindowHandle points to, the table of live windows, and the
// delivery of messages to window procedures. Only the layer's own sources include this.
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "Platform/ui/Menu.h"
#include "Platform/ui/Window.h"

class QCoreApplication;
class QEventLoop;
class QFileDialog;

namespace ui::detail {

enum class WindowType { TopLevel, Dialog, Control, MenuBar };

struct MenuItem {
  int id = -1;
  std::u16string text;
  bool separator = false;
  bool grayed = false;
  bool checked = false;
  bool radio = false;
  std::unique_ptr<MenuObject> sub;
};

struct SoftKey {
  int command = 0;
  std::u16string text;
  bool enabled = true;
  bool present = false;
  std::unique_ptr<MenuObject> menu;
};

struct Accelerator {
  int key = 0;        // Qt key
  int modifiers = 0;  // Qt modifiers
  int command = 0;
};

}  // namespace ui::detail

struct ui::MenuObject {
  std::vector<ui::detail::MenuItem> items;
};

struct PlatformWindow {
  ui::detail::WindowType type = ui::detail::WindowType::Control;
  ui::ControlKind kind = ui::ControlKind::Label;
  QPointer<QWidget> widget;   // the control, or the frame of a window or dialog
  QWidget* client = nullptr;  // where a window's controls live; the control itself otherwise
  PlatformWindow* parent = nullptr;
  std::vector<PlatformWindow*> children;
  int id = 0;
  ui::WindowProc procedure = nullptr;
  ui::WindowProc builtin = nullptr;  // a control's own procedure (list view)
  void* userData = nullptr;
  std::uint32_t style = 0;
  FontHandle font = nullptr;
  // Labels: the control that a screen reader hears this label's words for (see Accessible.h).
  PlatformWindow* labelFor = nullptr;

  // Dialogs.
  int templateId = 0;
  PlatformWindow* opener = nullptr;  // the frame it opened over; check with isLive before use
  QEventLoop* loop = nullptr;
  bool ended = false;
  std::intptr_t result = 0;
  bool messageResultSet = false;
  LResult messageResult = 0;

  // Windows and dialogs.
  PlatformWindow* menuBar = nullptr;
  bool overrideBack = false;
  std::vector<ui::detail::Accelerator> accelerators;

  // Menu bars.
  ui::detail::SoftKey keys[2];
};

namespace ui::detail {

// The live windows; everything here runs on the user-interface thread.
bool isLive(const PlatformWindow* window);
PlatformWindow* newWindow(WindowType type, PlatformWindow* parent);
// Marks the window and its children dead (after WM_DESTROY) and deletes them once no message to
// them is being handled.
void retire(PlatformWindow* window);
void deleteRetired();

// Calls the window's procedure (0 for a dead window). For a dialog, a message the procedure does
// not take gets the dialog's default handling.
LResult deliver(PlatformWindow* window, MessageId message, WParam wParam, LParam lParam);
// Sends a command notification from control to its parent.
void notifyCommand(PlatformWindow* control, std::uint16_t code);
// The window whose procedure gets a control's notifications.
PlatformWindow* owner(PlatformWindow* control);
PlatformWindow* fromWidget(const QWidget* widget);
PlatformWindow* frameOf(PlatformWindow* window);

// Moves the calls of the public entries onto the user-interface thread.
template <class F>
auto onUi(F&& f) -> decltype(f()) {
  using R = decltype(f());
  if (ui::isUiThread()) return f();
  if constexpr (std::is_void_v<R>) {
    ui::runOnUiThread(f);
  } else {
    R value{};
    ui::runOnUiThread([&] { value = f(); });
    return value;
  }
}

// Runs the calls other threads have handed to the user-interface thread and not yet run (also
// from inside one of them). User-interface thread only.
void drainPendingCalls();

// Scales a length given at 96 dpi, as the layout helpers do.
int scaleX(int n);
int scaleY(int n);

QString toQt(std::u16string_view text);
std::u16string fromQt(const QString& text);

// Creates the controls of a parsed template (Dialogs.cpp) and of createControl.
PlatformWindow* makeControl(PlatformWindow* parent, ControlKind kind, int id, const Rect& rect,
                            std::uint32_t style, std::u16string_view text, int imageId);
void activate(QWidget* frame);
// When a dialog or message box has gone, the window it was over (its top level) has the keyboard
// again, also where the window manager leaves the focus to the pointer.
void giveBackFocus(QWidget* owner);
// Where QUORBIT_DPI asks for other dots per inch than the screen has, Qt's own widgets are given a
// font of that many dots per inch, so that they follow the layout's scale. Called once, as the
// application is set up.
void followDpiOverride();
void placeMenuBar(PlatformWindow* frame, PlatformWindow* bar);
// The size a full-screen window or dialog takes here (see initDialogFullScreen); an empty size
// for a desktop's top-level window, which keeps its own.
Size fullScreenSize(PlatformWindow* window);
// Keeps the Menu key for the soft keys' menu in windows that have soft keys (set up once, with
// the application).
void routeMenuKeyToSoftKeys(QCoreApplication& application);
// Drops the keys that reach a dialog or box just shown (set up once, with the application), and
// starts that guard for the top-level widget top as it appears.
void installKeyGuard(QCoreApplication& application);
void guardKeys(QWidget* top);
void liftKeyGuard(QWidget* top);
// Key handling shared by windows and dialogs; true when the key was taken.
bool handleFrameKey(PlatformWindow* frame, int qtKey, int qtModifiers);
// Soft key press (ListView and the driver share it).
bool pressSoftKey(PlatformWindow* bar, int key);
// The picture chooser on screen (PicturePicker.cpp), for the driver; null when none is open.
QFileDialog* openPictureChooser();

}  // namespace ui::detail
