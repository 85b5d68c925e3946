// SPDX-License-Identifier: GPL-3.0-or-later
// Window timers over QTimer: each is a child of the window's widget, so it goes with the window.
#include <QTimer>
#include <string>

#include "Platform/ui/Window.h"
#include "Platform/ui/WindowRecord.h"

namespace ui {
namespace {

// The object name is the only link between a timer and its id, so setTimer and killTimer must both
// build it here.
QString timerName(std::uintptr_t id) {
  return QString::fromStdString("quorbit-timer-" + std::to_string(id));
}

// Needs a widget, which both callers check first. Only direct children are searched, so a
// control's timer with the same id is not mistaken for the window's.
QTimer* findTimer(PlatformWindow* window, std::uintptr_t id) {
  return window->widget->findChild<QTimer*>(timerName(id), Qt::FindDirectChildrenOnly);
}

}  // namespace

bool setTimer(WindowHandle window, std::uintptr_t id, unsigned milliseconds) {
  return detail::onUi([&] {
    if (!detail::isLive(window) || !window->widget) return false;
    QTimer* timer = findTimer(window, id);
    // An existing timer is only restarted below; connecting it again would send WM_TIMER twice per
    // interval.
    if (!timer) {
      timer = new QTimer(window->widget.data());
      timer->setObjectName(timerName(id));
      QObject::connect(timer, &QTimer::timeout, timer, [window, id] {
        // The widget, and the timer with it, outlives a retired window until deleteRetired runs.
        if (detail::isLive(window)) detail::deliver(window, WM_TIMER, id, 0);
      });
    }
    timer->start(static_cast<int>(milliseconds));
    return true;
  });
}

bool killTimer(WindowHandle window, std::uintptr_t id) {
  return detail::onUi([&] {
    if (!detail::isLive(window) || !window->widget) return false;
    QTimer* timer = findTimer(window, id);
    if (!timer) return false;
    delete timer;
    return true;
  });
}

}  // namespace ui
