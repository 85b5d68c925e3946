// SPDX-License-Identifier: GPL-3.0-or-later
// The soft-key bar and the accelerator tables, built from the resource bundle's JSON.
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeySequence>
#include <QMenu>
#include <QPushButton>
#include <algorithm>

#include "Platform/res/Resources.h"
#include "Platform/ui/WindowRecord.h"

namespace ui::detail {
namespace {

// ok is false for an entry with no bytes, a syntax error or a top level that is not an object. The
// object returned is then empty, so callers must look at ok before they use it.
QJsonObject readJson(const std::string& entry, bool& ok) {
  const std::string_view bytes = res::bytes(entry);
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(
      QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size())), &error);
  ok = !bytes.empty() && error.error == QJsonParseError::NoError && document.isObject();
  return document.object();
}

std::u16string labelOf(const QJsonObject& object) {
  if (object.contains("string")) return res::string(object.value("string").toInt());
  return res::templateText("menus", fromQt(object.value("text").toString()));
}

// An entry is tried as a separator, then as a sub-menu, then as a command; a missing command
// becomes 0. The root menu has depth 0 and sub-menus are followed down to depth 4, which bounds
// the recursion. A "menu" found at that depth is not opened, and its entry becomes a plain command
// item.
std::unique_ptr<MenuObject> parseMenu(const QJsonArray& items, int depth) {
  auto menu = std::make_unique<MenuObject>();
  for (const QJsonValue value : items) {
    const QJsonObject object = value.toObject();
    MenuItem item;
    if (object.value("separator").toBool()) {
      item.separator = true;
    } else if (object.contains("menu") && depth < 4) {
      item.text = labelOf(object);
      item.sub = parseMenu(object.value("menu").toArray(), depth + 1);
    } else {
      item.id = object.value("command").toInt();
      item.text = labelOf(object);
      item.grayed = object.value("disabled").toBool();
      item.checked = object.value("checked").toBool();
    }
    menu->items.push_back(std::move(item));
  }
  return menu;
}

// The object names "0" and "1" are given in createMenuBar; bar->widget must be set before this is
// called.
QPushButton* buttonOf(PlatformWindow* bar, int key) {
  return bar->widget->findChild<QPushButton*>(QString::number(key));
}

void showKey(PlatformWindow* bar, int key) {
  const SoftKey& soft = bar->keys[key];
  QPushButton* button = buttonOf(bar, key);
  button->setText(toQt(soft.text));
  button->setEnabled(soft.present && soft.enabled);
  // A bar with one key (About's OK) shows that one across the bar, not beside a blank button.
  button->setVisible(soft.present);
}

// The key that gives command in owner without the menu: its accelerator, or Ctrl+Return for the
// left soft key's command. Empty when there is none.
QKeySequence shortcutOf(PlatformWindow* owner, int command) {
  for (const Accelerator& accelerator : owner->accelerators) {
    if (accelerator.command == command) {
      return QKeySequence(QKeyCombination(
          static_cast<Qt::KeyboardModifiers>(accelerator.modifiers),
          static_cast<Qt::Key>(accelerator.key)));
    }
  }
  const PlatformWindow* bar = owner->menuBar;
  if (isLive(bar) && bar->keys[0].present && !bar->keys[0].menu && bar->keys[0].command == command) {
    return QKeySequence(Qt::ControlModifier | Qt::Key_Return);
  }
  return {};
}

QMenu* buildQMenu(PlatformWindow* owner, const MenuObject& menu, QWidget* parent) {
  auto* qmenu = new QMenu(parent);
  for (const MenuItem& item : menu.items) {
    if (item.separator) {
      qmenu->addSeparator();
    } else if (item.sub) {
      QMenu* sub = buildQMenu(owner, *item.sub, qmenu);
      sub->setTitle(toQt(item.text));
      qmenu->addMenu(sub);
    } else {
      QAction* action = qmenu->addAction(toQt(item.text));
      action->setEnabled(!item.grayed);
      action->setCheckable(item.checked);
      action->setChecked(item.checked);
      const int command = item.id;
      action->setData(command);
      // Shown beside the label so the keys are found where the commands are; active only while
      // the menu has the keyboard, where it gives the same command as the item.
      action->setShortcut(shortcutOf(owner, command));
      action->setShortcutContext(Qt::WidgetShortcut);
      // The command runs once the menu's own key or mouse handling has returned: a command that
      // runs a dialog would otherwise pump events (a dialog's end waits for its workers) while
      // that handler is still on the stack, and the menu, deleted on close, would be deleted
      // under it. The application is the connection's context, so the call outlives the menu.
      QObject::connect(
          action, &QAction::triggered, QCoreApplication::instance(),
          [owner, command] {
            if (!isLive(owner)) return;
            deliver(owner, WM_COMMAND, makeWParam(static_cast<std::uint16_t>(command), 0), 0);
          },
          Qt::QueuedConnection);
    }
  }
  return qmenu;
}

bool addKey(PlatformWindow* window, const QString& text, int command) {
  const QKeySequence keys = QKeySequence::fromString(text, QKeySequence::PortableText);
  if (keys.isEmpty()) return false;
  const QKeyCombination combination = keys[0];
  window->accelerators.push_back(
      Accelerator{combination.key(), static_cast<int>(combination.keyboardModifiers()), command});
  return true;
}

// Gives 0 for left, 1 for right, or -1 for a dead handle, another kind of window or an unknown
// command. present must be tested because a missing key has command 0 and would otherwise be found
// by it. If both keys share a command, the left one answers.
int findKey(PlatformWindow* bar, int command) {
  if (!isLive(bar) || bar->type != WindowType::MenuBar) return -1;
  for (int key = 0; key < 2; ++key) {
    if (bar->keys[key].present && bar->keys[key].command == command) return key;
  }
  return -1;
}

}  // namespace

// True means the key was there and enabled, not that a command was sent: a menu may still be
// closed without a choice.
bool pressSoftKey(PlatformWindow* bar, int key) {
  if (!isLive(bar) || key < 0 || key > 1) return false;
  SoftKey& soft = bar->keys[key];
  if (!soft.present || !soft.enabled) return false;
  PlatformWindow* parent = bar->parent;
  if (!soft.menu) {
    deliver(parent, WM_COMMAND, makeWParam(static_cast<std::uint16_t>(soft.command), 0), 0);
    return true;
  }
  // Goes out before the QMenu is built, so changes the parent makes to the items show in this
  // opening. The handler may also destroy the bar, and soft refers into it, hence the test that
  // follows.
  deliver(parent, WM_INITMENUPOPUP, reinterpret_cast<WParam>(soft.menu.get()), 0);
  if (!isLive(bar)) return true;
  QMenu* menu = buildQMenu(parent, *soft.menu, bar->widget);
  // A fresh menu is built at each press, so this one deletes itself on closing; otherwise they
  // would pile up under the bar.
  menu->setAttribute(Qt::WA_DeleteOnClose);
  QPushButton* button = buttonOf(bar, key);
  // Above the key and inside the window: a phone-sized window is narrower than many menus' place
  // beside the right key. A menu wider than the window starts at its left edge.
  const QRect window(parent->widget->mapToGlobal(QPoint(0, 0)), parent->widget->size());
  const QSize size = menu->sizeHint();
  const QPoint corner = button->mapToGlobal(QPoint(0, 0));
  // right() is the last pixel inside, hence the + 1. In a window from 0 to 239, a menu 150 wide
  // above a key at 120 moves left to 240 - 150 = 90; one 300 wide would get -60 and is held at 0.
  const int x = std::max(window.left(), std::min(corner.x(), window.right() + 1 - size.width()));
  const int y = std::max(window.top(), corner.y() - size.height());
  // popup() returns at once; the choice comes later through the triggered connection in
  // buildQMenu.
  menu->popup(QPoint(x, y));
  return true;
}

}  // namespace ui::detail

namespace ui {
using namespace detail;

WindowHandle createMenuBar(WindowHandle parent, int barId, bool overrideBack) {
  return onUi([&]() -> WindowHandle {
    if (!isLive(parent) || parent->type == WindowType::Control ||
        parent->type == WindowType::MenuBar) {
      return nullptr;
    }
    bool ok = false;
    // Read before the old bar is destroyed, so a missing or malformed resource leaves the window
    // with the bar it had.
    const QJsonObject root = readJson("menus/" + std::to_string(barId) + ".json", ok);
    if (!ok) return nullptr;
    if (parent->menuBar) destroyWindow(parent->menuBar);
    PlatformWindow* bar = newWindow(WindowType::MenuBar, parent);
    bar->id = barId;
    auto* strip = new QWidget;
    // Leads from the widget back to its window record.
    strip->setProperty("quorbitWindow", QVariant::fromValue(static_cast<void*>(bar)));
    auto* layout = new QHBoxLayout(strip);
    layout->setContentsMargins(0, 0, 0, 0);
    // Set before the loop because showKey finds the buttons through bar->widget.
    bar->widget = strip;
    bar->client = strip;
    const char* sides[] = {"left", "right"};
    for (int key = 0; key < 2; ++key) {
      auto* button = new QPushButton(strip);
      button->setObjectName(QString::number(key));
      // Tapping a soft key leaves the keyboard focus in the control that had it.
      button->setFocusPolicy(Qt::NoFocus);
      layout->addWidget(button, 1);
      QObject::connect(button, &QPushButton::clicked, [bar, key] { pressSoftKey(bar, key); });
      const QJsonObject side = root.value(sides[key]).toObject();
      SoftKey& soft = bar->keys[key];
      // A side that is absent or an empty object counts as no key. A key with a menu opens it
      // instead of sending its command, but the command still serves to find the key.
      soft.present = !side.isEmpty();
      soft.command = side.value("command").toInt();
      soft.text = labelOf(side);
      if (side.contains("menu")) soft.menu = parseMenu(side.value("menu").toArray(), 0);
      showKey(bar, key);
    }
    parent->menuBar = bar;
    parent->overrideBack = overrideBack;
    placeMenuBar(parent, bar);
    return bar;
  });
}

WindowHandle menuBarOf(WindowHandle parent) {
  return onUi([&]() -> WindowHandle { return isLive(parent) ? parent->menuBar : nullptr; });
}

// The flag is kept on the parent, not on the bar.
void overrideBackKey(WindowHandle bar, bool overrideBack) {
  onUi([&] {
    if (isLive(bar) && bar->type == WindowType::MenuBar) bar->parent->overrideBack = overrideBack;
  });
}

bool setSoftKeyText(WindowHandle bar, int command, std::u16string_view text) {
  return onUi([&] {
    const int key = findKey(bar, command);
    if (key < 0) return false;
    bar->keys[key].text = std::u16string(text);
    showKey(bar, key);
    return true;
  });
}

std::u16string softKeyText(WindowHandle bar, int command) {
  return onUi([&]() -> std::u16string {
    const int key = findKey(bar, command);
    return key < 0 ? std::u16string() : bar->keys[key].text;
  });
}

bool enableSoftKey(WindowHandle bar, int command, bool enabled) {
  return onUi([&] {
    const int key = findKey(bar, command);
    if (key < 0) return false;
    bar->keys[key].enabled = enabled;
    showKey(bar, key);
    return true;
  });
}

// False for a disabled key and for one that does not exist.
bool isSoftKeyEnabled(WindowHandle bar, int command) {
  return onUi([&] {
    const int key = findKey(bar, command);
    return key >= 0 && bar->keys[key].enabled;
  });
}

// The menu stays owned by the key, so the handle must not outlive the bar. Changes made through it
// show the next time the menu opens.
MenuHandle softKeyMenu(WindowHandle bar, int command) {
  return onUi([&]() -> MenuHandle {
    const int key = findKey(bar, command);
    return key < 0 ? nullptr : bar->keys[key].menu.get();
  });
}

MenuHandle giveSoftKeyMenu(WindowHandle bar, int command, std::u16string_view text) {
  return onUi([&]() -> MenuHandle {
    const int key = findKey(bar, command);
    if (key < 0) return nullptr;
    SoftKey& soft = bar->keys[key];
    if (!soft.menu) soft.menu = std::make_unique<MenuObject>();
    soft.text = std::u16string(text);
    showKey(bar, key);
    return soft.menu.get();
  });
}

bool installAccelerators(WindowHandle window, int tableId) {
  return onUi([&] {
    if (!isLive(window) || window->type == WindowType::Control) return false;
    bool ok = false;
    const QJsonObject root = readJson("accelerators/" + std::to_string(tableId) + ".json", ok);
    if (!ok) return false;
    window->accelerators.clear();
    for (const QJsonValue value : root.value("accelerators").toArray()) {
      const QJsonObject entry = value.toObject();
      if (!addKey(window, entry.value("keys").toString(), entry.value("command").toInt())) {
        return false;
      }
    }
    return true;
  });
}

bool addAccelerator(WindowHandle window, std::u16string_view keys, int command) {
  return onUi([&] {
    if (!isLive(window) || window->type == WindowType::Control) return false;
    return addKey(window, toQt(keys), command);
  });
}

}  // namespace ui
