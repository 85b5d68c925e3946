// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Inside the window layer: the list view's widget.
#include <QWidget>

struct PlatformWindow;

namespace ui::detail {
QWidget* makeListView(PlatformWindow* window);
// The list's font changed: the rows are measured again.
void listViewFontChanged(PlatformWindow* window);
// Selects the row and opens it as Return does (a screen reader's default action on a row).
void activateListRow(PlatformWindow* window, int row);
}  // namespace ui::detail
