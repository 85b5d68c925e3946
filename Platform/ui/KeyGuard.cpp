// SPDX-License-Identifier: GPL-3.0-or-later
// The guard that keeps a key meant for one window from acting in a dialog or box that appeared
// under the fingers: a space typed into a post pressed the OK of a hint that opened mid-word.
// Keys that reach a newly shown dialog or box within its first moments were pressed (or queued)
// before anyone could see it, and are dropped.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>
#include <algorithm>

#include "Platform/ui/LayerState.h"
#include "Platform/ui/WindowRecord.h"

namespace ui::detail {
namespace {

constexpr char kGuardProperty[] = "quorbitKeysFrom";

// One clock for every copy of the layer in the process: the monotonic clock's milliseconds.
qint64 now() {
  QElapsedTimer clock;
  clock.start();
  return clock.msecsSinceReference();
}

bool isKeyEvent(QEvent::Type type) {
  return type == QEvent::KeyPress || type == QEvent::KeyRelease ||
         type == QEvent::ShortcutOverride;
}

class KeyGuardFilter : public QObject {
 public:
  using QObject::QObject;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!isKeyEvent(event->type()) || !watched->isWidgetType()) return false;
    const QWidget* top = static_cast<QWidget*>(watched)->window();
    const QVariant from = top->property(kGuardProperty);
    return from.isValid() && now() < from.toLongLong();
  }
};

}  // namespace

void guardKeys(QWidget* top) {
  if (top) top->setProperty(kGuardProperty, now() + layer().keyGuardMilliseconds);
}

void liftKeyGuard(QWidget* top) {
  if (top) top->setProperty(kGuardProperty, QVariant());
}

void installKeyGuard(QCoreApplication& application) {
  application.installEventFilter(new KeyGuardFilter(&application));
}

}  // namespace ui::detail

namespace ui {

void setKeyGuardMilliseconds(int milliseconds) {
  detail::onUi([&] {
    if (initialize()) detail::layer().keyGuardMilliseconds = std::max(milliseconds, 0);
  });
}

}  // namespace ui
