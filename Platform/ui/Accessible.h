// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Inside the window layer: what a screen reader learns of the layer's own controls through Qt's
// accessibility (which Qt bridges to AT-SPI), where Qt's widgets do not tell it by themselves.
//
// Labels read their text; in a dialog template, the labels right before an edit, list or combo
// box name it (the first of them) and describe it (the others). A list view's rows are its
// accessible children, each read as its owner words it (LVN_GETACCESSIBLETEXT); the selected row
// is the focused child and a row's default action opens it as Return does. The soft keys read the
// keys that press them. User-interface thread only.
struct PlatformWindow;
class QAccessibleInterface;
class QObject;
class QString;

namespace ui::detail {

// Installs the layer's accessible interfaces; once per copy of the layer, on the user-interface
// thread. Interfaces of this copy's windows only: another copy's factory answers for its own.
void installAccessibility();

// Labels (AccessibleLabel.cpp).
QAccessibleInterface* makeLabelAccessible(PlatformWindow* label);
// A dialog's labels name and describe the control each run of them stands before.
void labelControls(PlatformWindow* dialog);
// The label's text or accessible name changed: the control it labels is named anew.
void labelChanged(PlatformWindow* label);

// List views (AccessibleList.cpp). The hooks tell an interface that exists about the change and
// announce it; without one (nobody has asked about the list) they do nothing.
QAccessibleInterface* makeListAccessible(PlatformWindow* list);
void listRowsInserted(PlatformWindow* list, int row);
void listRowRemoved(PlatformWindow* list, int row);
void listRowsReset(PlatformWindow* list);
// The selected or focused row moved, or the list took the focus.
void listCurrentChanged(PlatformWindow* list);

// Soft keys (AccessibleSoftKey.cpp).
QAccessibleInterface* makeSoftKeyAccessible(PlatformWindow* bar, QObject* button, int key);

}  // namespace ui::detail
