// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Windows, dialogs and messages of the window layer.
//
// Every window, dialog and control is named by a WindowHandle. A window is driven by its window
// procedure, which receives the messages of Messages.h; what a procedure does not handle it passes
// to defaultWindowProc. A dialog's procedure instead returns non-zero when it took a message, and
// the layer does the default for the rest.
//
// Threads: windows live on the user-interface thread, the one that called initialize (or, without
// that, the first that called into the layer). Every call
// of this header may also be made from another thread: it is then run on the user-interface thread
// and the caller waits for its answer, as a synchronous send would. The user-interface thread keeps
// serving such calls while it runs a modal dialog or message box, so a worker waiting here never
// deadlocks against a dialog; it does deadlock if the user-interface thread itself waits for that
// worker.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/base/WindowHandle.h"
#include "Platform/ui/Geometry.h"
#include "Platform/ui/Messages.h"

using FontHandle = void*;  // a font of the window layer (see DeviceContext.h)

namespace ui {

using WindowProc = LResult (*)(WindowHandle window, MessageId message, WParam wParam,
                               LParam lParam);
// Returns non-zero when it handled the message.
using DialogProc = WindowProc;

// Creates the application object for this process, unless there is one, and makes the calling
// thread the user-interface thread. True when the layer is ready.
bool initialize();
// The toolkit's own command-line options (-platform, -style, -reverse, ...) for the application
// object initialize() makes; set before the first initialize. A later call changes nothing.
void setToolkitArguments(std::vector<std::string> arguments);
bool isUiThread();
// Runs the message loop until postQuitMessage and returns its code.
int runMessageLoop();
void postQuitMessage(int exitCode);
// Handles what is queued for the user-interface thread (posted messages, calls of other threads,
// repaints) and returns; on that thread only. For a thread that waits for workers which need it.
void pumpMessages();
// Handles what is queued, as pumpMessages does, until done() holds: it is tested after each round,
// and between rounds the thread sleeps until another thread hands it a call (runOnUiThread,
// postToUiThread). A thread that makes done() true must therefore hand over a call afterwards (an
// empty postToUiThread will do), or the wait sleeps on. Messages queued by this thread itself, such
// as timers and repaints, are handled only at the next round. On the user-interface thread only:
// false at once on another thread or without the layer, and false when the layer shuts down before
// done() holds; true once it does.
bool pumpMessagesUntil(const std::function<bool()>& done);

// A top-level window with a client area (and, once one is created, a soft-key bar below it),
// sized as the phone's screen. Sends WM_CREATE (with a CreateRecord whose createParam is the
// given parameter), then WM_SIZE, and shows the window. Null when WM_CREATE returns -1.
WindowHandle createWindow(std::u16string_view title, WindowProc procedure, void* createParam);

// The kinds of control, as the dialog templates name them.
enum class ControlKind {
  Label,
  Picture,
  Edit,
  Button,
  CheckBox,
  ListBox,
  ComboBox,
  UpDown,
  ListView,
  Html,
};

// Control styles (bits of the style argument and of windowStyle).
inline constexpr std::uint32_t kStyleHidden = 0x0001;
inline constexpr std::uint32_t kStyleDisabled = 0x0002;
inline constexpr std::uint32_t kStyleCenter = 0x0004;
inline constexpr std::uint32_t kStyleRight = 0x0008;
inline constexpr std::uint32_t LVS_SORTASCENDING = 0x0010;  // also list and combo box "sort"
inline constexpr std::uint32_t kStyleWordBreak = 0x0020;
inline constexpr std::uint32_t kStyleNotify = 0x0040;
inline constexpr std::uint32_t kStyleMultiLine = 0x0080;
inline constexpr std::uint32_t kStylePassword = 0x0100;
inline constexpr std::uint32_t kStyleReadOnly = 0x0200;
inline constexpr std::uint32_t kStyleNumber = 0x0400;
inline constexpr std::uint32_t kStyleVScroll = 0x0800;
inline constexpr std::uint32_t kStyleAutoHScroll = 0x1000;
inline constexpr std::uint32_t kStyleDefault = 0x2000;
inline constexpr std::uint32_t kStyleWrap = 0x4000;
inline constexpr std::uint32_t kStyleHorizontal = 0x8000;

// A child control of a window or dialog at rect (client coordinates of the parent, screen pixels).
WindowHandle createControl(WindowHandle parent, ControlKind kind, int id, const Rect& rect,
                           std::uint32_t style, std::u16string_view text = u"");

// Sends WM_DESTROY to the window and then to its children, and removes it. Handles of it and its
// children are invalid afterwards (isWindow says false).
bool destroyWindow(WindowHandle window);
bool isWindow(WindowHandle window);

// Runs the dialog template templateId of the resource bundle modally, owned by owner, with the
// given procedure. The procedure gets WM_INITDIALOG with initParam first. Returns the value given
// to endDialog, or -1 when the template is missing or malformed.
std::intptr_t dialogBox(int templateId, WindowHandle owner, DialogProc procedure, LParam initParam);
// A dialog or message box ignores the keys that reach it in its first milliseconds (250 unless
// set): they were pressed before it appeared, for the window under it. Tests set 0 to drive a
// dialog at once, or a long guard to see a key dropped.
void setKeyGuardMilliseconds(int milliseconds);
// Ends a modal dialog with result; the dialog's loop returns once the current message is done.
bool endDialog(WindowHandle dialog, std::intptr_t result);
// The value a dialog procedure gives back for the current message (DWL_MSGRESULT).
void setDialogMessageResult(WindowHandle dialog, LResult result);
// Sizes a dialog or window to take what the screen gives it (the input panel is never shown here).
// On a phone-sized screen (isPhoneScreen) that is the whole screen. On a desktop a dialog takes the
// size of the window it opened over, or the phone's size without one, and a top-level window keeps
// its place and size (see setWindowPlacement).
bool initDialogFullScreen(WindowHandle dialog);

// Where a top-level window is on the desktop: its size and place as an ordinary window (also while
// it is maximised), in logical pixels of the desktop, and whether it is maximised.
struct WindowPlacement {
  Rect normal;
  bool maximized = false;
};
// False for anything but a live top-level window.
bool windowPlacement(WindowHandle window, WindowPlacement& placement);
// Moves and sizes the window as placement says; a window not shown yet opens that way.
bool setWindowPlacement(WindowHandle window, const WindowPlacement& placement);

// Sends a message to the window's procedure and returns its result (0 for no window).
LResult sendMessage(WindowHandle window, MessageId message, WParam wParam, LParam lParam);
// Queues a message for the window's procedure and returns at once, also from a worker. False when
// the window does not exist (checked on the user-interface thread only; from a worker the check
// happens on delivery). Messages to a window destroyed before delivery are dropped.
bool postMessage(WindowHandle window, MessageId message, WParam wParam, LParam lParam);
// The same number for the same name within the process, from kFirstRegisteredMessage on.
MessageId registerWindowMessage(std::u16string_view name);

// Default processing: WM_CLOSE destroys the window; everything else returns 0.
LResult defaultWindowProc(WindowHandle window, MessageId message, WParam wParam, LParam lParam);
// Replaces the window's procedure and returns the previous one, to be called with callWindowProc
// for what the new one does not take. For a list view the previous procedure does the control's
// own WM_SIZE, WM_ERASEBKGND and WM_KEYDOWN handling.
WindowProc subclassWindow(WindowHandle window, WindowProc procedure);
LResult callWindowProc(WindowProc procedure, WindowHandle window, MessageId message, WParam wParam,
                       LParam lParam);

// The per-window slot for the object bound to a window (GWL_USERDATA).
void setUserData(WindowHandle window, void* data);
void* userData(WindowHandle window);

// Style bits; only LVS_SORTASCENDING changes a live control (a list view then keeps sorted).
std::uint32_t windowStyle(WindowHandle window);
void setWindowStyle(WindowHandle window, std::uint32_t style);

WindowHandle control(WindowHandle parent, int id);  // null when parent has no such control
// A control's place among its siblings, which is also the order focus moves in between them
// (SetWindowPos with HWND_TOP or HWND_BOTTOM). False for no control.
enum class WindowOrder { Top, Bottom };
bool setWindowOrder(WindowHandle control, WindowOrder place);
// The sibling after control in that order (GetWindow with GW_HWNDNEXT), or null after the last.
WindowHandle nextInOrder(WindowHandle control);
int controlId(WindowHandle window);
WindowHandle parentOf(WindowHandle window);

// The title of a window or dialog, the text of a control.
bool setText(WindowHandle window, std::u16string_view text);
std::u16string text(WindowHandle window);
// What a screen reader reads as a control's name in place of its text, for a text that says little
// by itself (a counter's "12" read as "12 characters left"); what the control shows stays. An
// empty name has the text read again. A label's name also reaches the control it labels.
void setAccessibleName(WindowHandle control, std::u16string_view name);

void enable(WindowHandle window, bool enabled);
bool isEnabled(WindowHandle window);
void show(WindowHandle window, bool visible);
bool isVisible(WindowHandle window);
// Returns the window that had the focus.
WindowHandle setFocus(WindowHandle window);
WindowHandle focus();

Rect clientRect(WindowHandle window);    // origin 0, 0
Rect rectInParent(WindowHandle window);  // the control's rectangle in its parent's client area
bool moveWindow(WindowHandle window, const Rect& rect);
void invalidate(WindowHandle window);
void setFont(WindowHandle window, FontHandle font);

// Paints the window as the screen shows it (controls and soft-key bar included) into a PNG file.
bool saveWindowPicture(WindowHandle window, std::u16string_view path);

// The Back key's effect on the focused edit: deletes the character before the caret. For the
// hot-key message of the Back key; false when no edit has the focus.
bool sendBackToFocusWindow(MessageId message, WParam wParam, LParam lParam);

// Sends WM_TIMER with wParam id to the window every milliseconds, until killTimer or the window
// goes; setting an id again restarts it with the new interval. False when the window is gone.
bool setTimer(WindowHandle window, std::uintptr_t id, unsigned milliseconds);
// False when the window has no timer of that id.
bool killTimer(WindowHandle window, std::uintptr_t id);

// Runs task on the user-interface thread; from another thread, waits until it has run. A task
// that can no longer run (the layer shut down) is dropped and false returned.
bool runOnUiThread(const std::function<void()>& task);
// Queues task for the user-interface thread and returns at once.
bool postToUiThread(std::function<void()> task);

}  // namespace ui
