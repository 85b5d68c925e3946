#pragma once
// Inside the window layer: the list view's widget.
#include <QWidget>

struct PlatformWindow;

namespace ui::detail {
QWidget* makeListView(PlatformWindow* window);
// The list's font changed: the rows are measured again.
void listViewFontChanged(PlatformWindow* window);
}  // namespace ui::detail
