// SPDX-License-Identifier: GPL-3.0-or-later
// The soft keys for a screen reader: a key reads its label, the desktop keys that press it (the
// bar's buttons take no focus, so a reader learns them here) and whether it opens a menu.
#include <QAbstractButton>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeySequence>

#include "Platform/ui/Accessible.h"
#include "Platform/ui/WindowRecord.h"

namespace ui::detail {
namespace {

// The keys handleSoftKeyShortcut takes for each soft key.
QKeySequence shortcutOf(int key) {
  return key == 0 ? QKeySequence(Qt::CTRL | Qt::Key_Return) : QKeySequence(Qt::Key_Menu);
}

class SoftKeyAccessible : public QAccessibleWidget {
 public:
  SoftKeyAccessible(QWidget* button, PlatformWindow* bar, int key)
      : QAccessibleWidget(button, QAccessible::Button), bar_(bar), key_(key) {}

  QAccessible::Role role() const override {
    return opensMenu() ? QAccessible::ButtonMenu : QAccessible::Button;
  }

  QString text(QAccessible::Text t) const override {
    switch (t) {
      case QAccessible::Name:
        return static_cast<QAbstractButton*>(widget())->text();
      case QAccessible::Accelerator:
        return shortcutOf(key_).toString(QKeySequence::NativeText);
      default:
        return QAccessibleWidget::text(t);
    }
  }

  QStringList actionNames() const override {
    return {opensMenu() ? showMenuAction() : pressAction()};
  }

  void doAction(const QString& name) override {
    if ((name == pressAction() || name == showMenuAction()) && isLive(bar_)) {
      pressSoftKey(bar_, key_);
    }
  }

  QStringList keyBindingsForAction(const QString&) const override {
    return {shortcutOf(key_).toString(QKeySequence::NativeText)};
  }

 private:
  bool opensMenu() const { return isLive(bar_) && bar_->keys[key_].menu != nullptr; }

  PlatformWindow* bar_;
  int key_;
};

}  // namespace

QAccessibleInterface* makeSoftKeyAccessible(PlatformWindow* bar, QObject* button, int key) {
  return new SoftKeyAccessible(static_cast<QWidget*>(button), bar, key);
}

}  // namespace ui::detail
