// SPDX-License-Identifier: GPL-3.0-or-later
// A list view for a screen reader: a List whose children are its rows. The rows are painted by the
// owner, so the layer knows no words for them; each row's name is asked of the owner as it is
// read. Row interfaces are made as they are asked for and kept by row index, moved along as rows
// come and go, so a reader that holds a row keeps the same row. Only the rows a reader asked
// about have interfaces, and rows added after them move nothing, so filling a long list one row
// at a time stays linear.
#include <QAbstractScrollArea>
#include <QAccessible>
#include <QAccessibleWidget>
#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "Platform/ui/Accessible.h"
#include "Platform/ui/Controls.h"
#include "Platform/ui/ListView.h"
#include "Platform/ui/WindowRecord.h"

namespace ui::detail {
namespace {

using namespace ui::listview;

class ListAccessible;

// The list interfaces that exist, by their widget; the hooks reach them here.
std::map<const QObject*, ListAccessible*>& liveLists() {
  static std::map<const QObject*, ListAccessible*> lists;
  return lists;
}

class RowAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  RowAccessible(ListAccessible* list, int row) : row(row), list_(list) {}

  int row;  // moved by the list as rows before it come and go

  const ListAccessible* list() const { return list_; }

  bool isValid() const override;
  QObject* object() const override { return nullptr; }
  QWindow* window() const override;
  QAccessibleInterface* parent() const override;
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }
  QString text(QAccessible::Text t) const override;
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override;
  QAccessible::Role role() const override { return QAccessible::ListItem; }
  QAccessible::State state() const override;
  void* interface_cast(QAccessible::InterfaceType type) override {
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                : nullptr;
  }

  QStringList actionNames() const override { return {pressAction(), setFocusAction()}; }
  void doAction(const QString& name) override;
  QStringList keyBindingsForAction(const QString& name) const override {
    return name == pressAction() ? QStringList{QStringLiteral("Return")} : QStringList();
  }

 private:
  ListAccessible* list_;
};

class ListAccessible : public QAccessibleWidget {
 public:
  ListAccessible(QWidget* widget, PlatformWindow* window)
      : QAccessibleWidget(widget, QAccessible::List), window_(window) {
    liveLists()[widget] = this;
  }
  ~ListAccessible() override {
    liveLists().erase(object());
    for (const auto& [row, id] : rows_) QAccessible::deleteAccessibleInterface(id);
  }

  PlatformWindow* handle() const { return isLive(window_) ? window_ : nullptr; }

  int childCount() const override { return itemCount(handle()); }

  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= childCount()) return nullptr;
    const auto place = at(index);
    if (place != rows_.end() && place->first == index) {
      return QAccessible::accessibleInterface(place->second);
    }
    auto* row = new RowAccessible(const_cast<ListAccessible*>(this), index);
    rows_.insert(place, {index, QAccessible::registerAccessibleInterface(row)});
    return row;
  }

  int indexOfChild(const QAccessibleInterface* child) const override {
    const auto* row = dynamic_cast<const RowAccessible*>(child);
    return row && row->list() == this && row->row < childCount() ? row->row : -1;
  }

  QAccessibleInterface* childAt(int x, int y) const override {
    const QPoint at = viewport()->mapFromGlobal(QPoint(x, y));
    return child(hitTest(handle(), Point{at.x(), at.y()}));
  }

  // The selected row, else the focused one: where Return acts.
  int current() const {
    const int selected = nextItem(handle(), -1, LVNI_SELECTED);
    return selected >= 0 ? selected : nextItem(handle(), -1, LVNI_FOCUSED);
  }

  QAccessibleInterface* focusChild() const override { return child(current()); }

  QString text(QAccessible::Text t) const override {
    // The line above the rows (a failed refresh) tells about the whole list.
    if (t == QAccessible::Description && widget()->accessibleDescription().isEmpty()) {
      return toQt(notice(handle()));
    }
    return QAccessibleWidget::text(t);
  }

  // What the row says, in the owner's words; its label text when the owner gives none.
  QString rowText(int row) const {
    PlatformWindow* window = handle();
    if (!window || row < 0 || row >= itemCount(window)) return {};
    ListTextRequest request;
    request.header = NotifyHeader{window, window->id, LVN_GETACCESSIBLETEXT};
    request.item = row;
    request.itemData = itemData(window, row);
    deliver(owner(window), WM_NOTIFY, static_cast<WParam>(window->id),
            reinterpret_cast<LParam>(&request));
    if (request.text.empty() && isLive(window)) request.text = itemText(window, row);
    return toQt(request.text);
  }

  QRect rowScreenRect(int row) const {
    Rect place;
    if (!itemRect(handle(), row, LVIR_BOUNDS, place)) return {};
    return QRect(viewport()->mapToGlobal(QPoint(place.left, place.top)),
                 QSize(place.width(), place.height()));
  }

  QRect viewportScreenRect() const {
    return QRect(viewport()->mapToGlobal(QPoint(0, 0)), viewport()->size());
  }

  // Rows from first on moved by delta (a row inserted before them, or removed); the order of the
  // kept rows stays as it was, so only those from first on are touched.
  void shift(int first, int delta) {
    for (auto place = at(first); place != rows_.end(); ++place) {
      place->first += delta;
      if (auto* row = static_cast<RowAccessible*>(QAccessible::accessibleInterface(place->second))) {
        row->row = place->first;
      }
    }
  }

  // The interface of a row that goes is announced and then deleted.
  void forget(int index) {
    const auto found = at(index);
    if (found == rows_.end() || found->first != index) return;
    if (QAccessibleInterface* row = QAccessible::accessibleInterface(found->second)) {
      QAccessibleEvent event(row, QAccessible::ObjectDestroyed);
      QAccessible::updateAccessibility(&event);
    }
    QAccessible::deleteAccessibleInterface(found->second);
    rows_.erase(found);
  }

  void forgetAll() {
    while (!rows_.empty()) forget(rows_.back().first);
  }

 private:
  using KeptRows = std::vector<std::pair<int, QAccessible::Id>>;

  QWidget* viewport() const { return static_cast<QAbstractScrollArea*>(widget())->viewport(); }

  // The first kept row at index or after it.
  KeptRows::iterator at(int index) const {
    return std::lower_bound(rows_.begin(), rows_.end(), index,
                            [](const auto& kept, int wanted) { return kept.first < wanted; });
  }

  PlatformWindow* window_;
  mutable KeptRows rows_;  // the rows' interfaces by row index, in order
};

bool RowAccessible::isValid() const {
  return list_->handle() && row >= 0 && row < list_->childCount();
}

QWindow* RowAccessible::window() const { return list_->window(); }

QAccessibleInterface* RowAccessible::parent() const { return list_; }

QString RowAccessible::text(QAccessible::Text t) const {
  return t == QAccessible::Name ? list_->rowText(row) : QString();
}

QRect RowAccessible::rect() const { return list_->rowScreenRect(row); }

QAccessible::State RowAccessible::state() const {
  QAccessible::State state;
  PlatformWindow* window = list_->handle();
  if (!window) return state;
  state.selectable = true;
  state.focusable = true;
  state.selected = itemState(window, row, LVIS_SELECTED) != 0;
  state.focused = window->widget && window->widget->hasFocus() && row == list_->current();
  if (!list_->viewportScreenRect().intersects(rect())) {
    state.invisible = true;
    state.offscreen = true;
  }
  return state;
}

void RowAccessible::doAction(const QString& name) {
  PlatformWindow* window = list_->handle();
  if (!window || !isValid()) return;
  if (name == pressAction()) {
    activateListRow(window, row);
  } else if (name == setFocusAction()) {
    constexpr std::uint32_t kBits = LVIS_SELECTED | LVIS_FOCUSED;
    setItemState(window, row, kBits, kBits);
    ensureVisible(window, row, false);
    if (window->widget) window->widget->setFocus(Qt::OtherFocusReason);
  }
}

ListAccessible* listOf(PlatformWindow* list) {
  if (!isLive(list) || !list->widget) return nullptr;
  auto found = liveLists().find(list->widget.data());
  return found == liveLists().end() ? nullptr : found->second;
}

void announce(QAccessibleInterface* about, QAccessible::Event type) {
  if (!about) return;
  QAccessibleEvent event(about, type);
  QAccessible::updateAccessibility(&event);
}

}  // namespace

QAccessibleInterface* makeListAccessible(PlatformWindow* list) {
  return new ListAccessible(list->widget, list);
}

void listRowsInserted(PlatformWindow* list, int row) {
  ListAccessible* accessible = listOf(list);
  if (!accessible) return;
  accessible->shift(row, 1);
  // Without a reader listening, an announcement would only make an interface nobody reads.
  if (QAccessible::isActive()) announce(accessible->child(row), QAccessible::ObjectCreated);
}

void listRowRemoved(PlatformWindow* list, int row) {
  ListAccessible* accessible = listOf(list);
  if (!accessible) return;
  accessible->forget(row);
  accessible->shift(row + 1, -1);
}

void listRowsReset(PlatformWindow* list) {
  ListAccessible* accessible = listOf(list);
  if (!accessible) return;
  accessible->forgetAll();
  QAccessibleTableModelChangeEvent event(accessible, QAccessibleTableModelChangeEvent::ModelReset);
  QAccessible::updateAccessibility(&event);
}

void listCurrentChanged(PlatformWindow* list) {
  ListAccessible* accessible = listOf(list);
  if (!accessible) return;
  QAccessibleInterface* row = accessible->focusChild();
  // A reader follows the focus; a list without it only has its selection moved.
  const bool focused = list->widget->hasFocus();
  announce(row, focused ? QAccessible::Focus : QAccessible::Selection);
}

}  // namespace ui::detail
