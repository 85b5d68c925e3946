// SPDX-License-Identifier: GPL-3.0-or-later
// Labels and pictures for a screen reader. Qt knows the layer's painted labels only as plain
// widgets (read as unnamed fillers); here a label reads its text, a tappable one is a link, and a
// label names the control it stands before in a dialog.
#include <QAccessible>
#include <QAccessibleWidget>
#include <vector>

#include "Platform/ui/Accessible.h"
#include "Platform/ui/WindowRecord.h"

namespace ui::detail {
namespace {

bool isTappable(const PlatformWindow* label) { return label->style & kStyleNotify; }

// The words a label gives: its accessible name where one is set, else its text.
QString wordsOf(PlatformWindow* label) {
  if (!label->widget) return {};
  const QString name = label->widget->accessibleName();
  return name.isEmpty() ? toQt(ui::text(label)) : name;
}

QAccessible::Role roleOf(const PlatformWindow* label) {
  if (label->kind == ControlKind::Picture) return QAccessible::Graphic;
  return isTappable(label) ? QAccessible::Link : QAccessible::StaticText;
}

class LabelAccessible : public QAccessibleWidget {
 public:
  LabelAccessible(QWidget* widget, PlatformWindow* label)
      : QAccessibleWidget(widget, roleOf(label)), label_(label) {}

  QString text(QAccessible::Text t) const override {
    if (t == QAccessible::Name && live()) return wordsOf(label_);
    return QAccessibleWidget::text(t);
  }

  QList<std::pair<QAccessibleInterface*, QAccessible::Relation>> relations(
      QAccessible::Relation match) const override {
    auto found = QAccessibleWidget::relations(match);
    if (!(match & QAccessible::Labelled) || !live()) return found;
    const PlatformWindow* target = label_->labelFor;
    if (!isLive(target) || !target->widget) return found;
    if (QAccessibleInterface* labelled = QAccessible::queryAccessibleInterface(target->widget)) {
      found.append({labelled, QAccessible::Labelled});
    }
    return found;
  }

  QStringList actionNames() const override {
    QStringList names = QAccessibleWidget::actionNames();
    if (live() && isTappable(label_)) names.prepend(pressAction());
    return names;
  }

  void doAction(const QString& name) override {
    if (name == pressAction() && live() && isTappable(label_)) {
      notifyCommand(label_, STN_CLICKED);
      return;
    }
    QAccessibleWidget::doAction(name);
  }

 private:
  bool live() const { return isLive(label_); }

  PlatformWindow* label_;
};

bool isPlainLabel(const PlatformWindow* control) {
  return control->type == WindowType::Control && control->kind == ControlKind::Label &&
         !isTappable(control);
}

// The controls a person fills in or chooses in, which a label before them names.
bool takesALabel(const PlatformWindow* control) {
  switch (control->kind) {
    case ControlKind::Edit:
    case ControlKind::ListBox:
    case ControlKind::ComboBox:
      return true;
    default:
      return false;
  }
}

}  // namespace

QAccessibleInterface* makeLabelAccessible(PlatformWindow* label) {
  return new LabelAccessible(label->widget, label);
}

void labelControls(PlatformWindow* dialog) {
  // A prompt is often followed by a hint or a counter before its edit ("What are you doing?",
  // then "140"): the whole run of labels belongs to the control after it.
  std::vector<PlatformWindow*> run;
  for (PlatformWindow* child : dialog->children) {
    if (isPlainLabel(child)) {
      run.push_back(child);
      continue;
    }
    if (takesALabel(child) && !run.empty()) {
      for (PlatformWindow* label : run) label->labelFor = child;
      labelChanged(run.front());
    }
    run.clear();
  }
}

void labelChanged(PlatformWindow* label) {
  if (!isLive(label) || !label->widget) return;
  if (label->widget->accessibleName().isEmpty()) {
    QAccessibleEvent event(label->widget, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
  }
  PlatformWindow* target = label->labelFor;
  if (!isLive(target) || !target->widget || !isLive(target->parent)) return;
  // The first label of the run names the control, the others describe it.
  QStringList words;
  for (PlatformWindow* sibling : target->parent->children) {
    if (sibling->labelFor == target) words.append(wordsOf(sibling));
  }
  const QString name = words.isEmpty() ? QString() : words.takeFirst();
  target->widget->setAccessibleName(name);
  target->widget->setAccessibleDescription(words.join(QLatin1Char('\n')));
}

}  // namespace ui::detail

namespace ui {

void setAccessibleName(WindowHandle control, std::u16string_view name) {
  detail::onUi([&] {
    if (!detail::isLive(control) || !control->widget) return;
    control->widget->setAccessibleName(detail::toQt(name));
    if (control->labelFor) detail::labelChanged(control);
  });
}

}  // namespace ui
