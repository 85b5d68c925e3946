// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The message vocabulary of the window layer: the numbers windows and dialogs receive in
// HandleMessage, the notification codes inside them, and the records some of them point to.
// The numbers are those of the phone platform the system was written for, so message and
// notification values named by callers (1026, 1125, the registered wake-up message) keep their
// meaning. No Qt type appears here.
#include <cstdint>
#include <string>
#include <string_view>

#include "Platform/base/WindowHandle.h"
#include "Platform/ui/Geometry.h"

using MessageId = std::uint32_t;
using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;

constexpr std::uint16_t loWord(std::uintptr_t value) { return static_cast<std::uint16_t>(value); }
constexpr std::uint16_t hiWord(std::uintptr_t value) {
  return static_cast<std::uint16_t>(value >> 16);
}
constexpr WParam makeWParam(std::uint16_t low, std::uint16_t high) {
  return static_cast<WParam>(low) | (static_cast<WParam>(high) << 16);
}
constexpr LParam makeLParam(std::uint16_t low, std::uint16_t high) {
  return static_cast<LParam>(makeWParam(low, high));
}

// Window messages.
inline constexpr MessageId WM_CREATE = 0x0001;  // lParam: CreateRecord*
inline constexpr MessageId WM_DESTROY = 0x0002;
inline constexpr MessageId WM_SIZE = 0x0005;  // wParam SIZE_RESTORED, lParam (w, h)
inline constexpr MessageId WM_SETFOCUS = 0x0007;
inline constexpr MessageId WM_CLOSE = 0x0010;
inline constexpr MessageId WM_ERASEBKGND = 0x0014;   // wParam: DeviceContext*; 1 = erased
inline constexpr MessageId WM_DRAWITEM = 0x002B;     // wParam control id, lParam DrawItemRecord*
inline constexpr MessageId WM_MEASUREITEM = 0x002C;  // wParam control id, lParam MeasureItemRecord*
inline constexpr MessageId WM_SETFONT = 0x0030;      // wParam FontHandle
inline constexpr MessageId WM_NOTIFY = 0x004E;       // wParam control id, lParam NotifyHeader*
inline constexpr MessageId WM_KEYDOWN = 0x0100;      // wParam virtual key, lParam key data
// WM_KEYDOWN's key data: set when the key was already down (an auto-repeated press).
inline constexpr LParam kKeyRepeatBit = LParam{1} << 30;
inline constexpr MessageId WM_INITDIALOG = 0x0110;      // lParam: the dialog's init parameter
inline constexpr MessageId WM_COMMAND = 0x0111;         // wParam (id, code), lParam control or 0
inline constexpr MessageId WM_INITMENUPOPUP = 0x0117;   // wParam: MenuHandle
inline constexpr MessageId WM_CTLCOLORSTATIC = 0x0138;  // wParam DeviceContext*, lParam control
inline constexpr MessageId WM_TIMER = 0x0113;           // wParam: the timer's id
inline constexpr MessageId WM_HOTKEY = 0x0312;          // lParam (modifiers, virtual key)
inline constexpr MessageId WM_USER = 0x0400;
inline constexpr MessageId WM_APP = 0x8000;
// registerWindowMessage hands out numbers from this one on.
inline constexpr MessageId kFirstRegisteredMessage = 0xC000;

inline constexpr WParam SIZE_RESTORED = 0;

// Command notification codes (high word of WM_COMMAND's wParam).
inline constexpr std::uint16_t BN_CLICKED = 0;
inline constexpr std::uint16_t STN_CLICKED = 0;
inline constexpr std::uint16_t LBN_SELCHANGE = 1;
inline constexpr std::uint16_t LBN_DBLCLK = 2;
inline constexpr std::uint16_t CBN_SELCHANGE = 1;
inline constexpr std::uint16_t EN_SETFOCUS = 0x0100;
inline constexpr std::uint16_t EN_KILLFOCUS = 0x0200;
inline constexpr std::uint16_t EN_CHANGE = 0x0300;
inline constexpr std::uint16_t kAcceleratorCode = 1;  // a command sent by an accelerator

// WM_NOTIFY codes.
inline constexpr int NM_CLICK = -2;
inline constexpr int NM_RETURN = -4;
inline constexpr int NM_HOTSPOT = 1125;  // a link in the HTML view was tapped
// A list view asks its owner what a row says, as a screen reader reads it (ListTextRequest).
inline constexpr int LVN_GETACCESSIBLETEXT = -190;
// A list view's selected or focused row moved (item: the selected row, or -1).
inline constexpr int LVN_ITEMCHANGED = -101;
// A list view's rows scrolled (item -1).
inline constexpr int LVN_ENDSCROLL = -181;

// Dialog and message box results.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Virtual keys.
inline constexpr int VK_BACK = 0x08;
inline constexpr int VK_TAB = 0x09;
inline constexpr int VK_RETURN = 0x0D;
inline constexpr int VK_ESCAPE = 0x1B;
inline constexpr int VK_TBACK = VK_ESCAPE;  // the phone's Back key
inline constexpr int VK_PRIOR = 0x21;       // PageUp
inline constexpr int VK_NEXT = 0x22;        // PageDown
inline constexpr int VK_LEFT = 0x25;
inline constexpr int VK_UP = 0x26;
inline constexpr int VK_RIGHT = 0x27;
inline constexpr int VK_DOWN = 0x28;
inline constexpr int VK_DELETE = 0x2E;
inline constexpr int VK_APPS = 0x5D;  // the Menu (context-menu) key
inline constexpr int VK_F1 = 0x70;
inline constexpr int VK_F10 = 0x79;

// Owner-drawn item state bits.
inline constexpr std::uint32_t ODS_SELECTED = 0x0001;
inline constexpr std::uint32_t ODS_FOCUS = 0x0010;

namespace ui {
class DeviceContext;
}

// WM_CREATE's record.
struct CreateRecord {
  void* createParam = nullptr;
  WindowHandle parent = nullptr;
  Rect rect;
};

// WM_DRAWITEM's record; the device context is valid during the message only.
struct DrawItemRecord {
  int controlId = 0;
  int itemId = -1;
  std::uint32_t itemState = 0;  // ODS_ bits
  WindowHandle item = nullptr;  // the control
  ui::DeviceContext* dc = nullptr;
  Rect rect;
  LParam itemData = 0;
};

// WM_MEASUREITEM's record: the handler stores the row height.
struct MeasureItemRecord {
  int controlId = 0;
  int itemId = -1;
  int itemWidth = 0;
  int itemHeight = 0;
};

// WM_NOTIFY's header; list notifications are ListNotify, link taps HotSpotNotify.
struct NotifyHeader {
  WindowHandle from = nullptr;
  int idFrom = 0;
  int code = 0;
};

struct ListNotify {
  NotifyHeader header;
  int item = -1;  // the row concerned (the selected row for NM_RETURN)
  Point action;   // where the tap landed, in the list's client area (NM_CLICK)
};

// The owner writes the row's words into text (for a status its author, age and text); a text
// left empty has the row's label text read instead. Asked each time the row is read, so it follows
// what the row shows now.
struct ListTextRequest {
  NotifyHeader header;
  int item = -1;
  LParam itemData = 0;
  std::u16string text;
};

struct HotSpotNotify {
  NotifyHeader header;
  std::u16string_view target;  // the link's address as written in the page
};
