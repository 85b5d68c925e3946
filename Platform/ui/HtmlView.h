// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Inside the window layer: the HTML view's widget.
#include <QWidget>

struct PlatformWindow;

namespace ui::detail {
QWidget* makeHtmlView(PlatformWindow* window);
// A tap on the link to target, as the view reports it; false when the page has no such link.
bool tapHtmlLink(PlatformWindow* window, const QString& target);
}  // namespace ui::detail
