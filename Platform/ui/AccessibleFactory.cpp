// SPDX-License-Identifier: GPL-3.0-or-later
// Chooses the layer's accessible interface for a widget of this copy of the layer. Qt asks the
// factory installed last first, so these come before Qt's own for the same widgets.
#include <QAccessible>
#include <QWidget>

#include "Platform/ui/Accessible.h"
#include "Platform/ui/WindowRecord.h"

namespace ui::detail {
namespace {

QAccessibleInterface* forControl(PlatformWindow* control) {
  switch (control->kind) {
    case ControlKind::Label:
    case ControlKind::Picture:
      return makeLabelAccessible(control);
    case ControlKind::ListView:
      return makeListAccessible(control);
    default:
      return nullptr;  // Qt's own widgets tell enough
  }
}

QAccessibleInterface* layerInterface(const QString&, QObject* object) {
  auto* widget = qobject_cast<QWidget*>(object);
  if (!widget) return nullptr;
  if (PlatformWindow* window = fromWidget(widget)) {
    const bool control = window->type == WindowType::Control && window->widget == widget;
    return control ? forControl(window) : nullptr;
  }
  // A soft key is a button of a bar, named by its place on it.
  PlatformWindow* bar = fromWidget(widget->parentWidget());
  if (!bar || bar->type != WindowType::MenuBar) return nullptr;
  bool numbered = false;
  const int key = widget->objectName().toInt(&numbered);
  if (!numbered || key < 0 || key > 1) return nullptr;
  return makeSoftKeyAccessible(bar, widget, key);
}

}  // namespace

void installAccessibility() { QAccessible::installFactory(layerInterface); }

}  // namespace ui::detail
