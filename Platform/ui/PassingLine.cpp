// SPDX-License-Identifier: GPL-3.0-or-later
// Passing lines: labels in a strip laid over the foot of a frame's client area.
#include "Platform/ui/PassingLine.h"

#include <QAccessible>
#include <QEvent>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

#include "Platform/ui/LayerState.h"
#include "Platform/ui/WindowRecord.h"

namespace ui::detail {
namespace {

constexpr char kStripName[] = "quorbitPassingLines";

// Puts the strip at the foot of the client area, as wide as it, above the controls; hidden
// while it holds no line.
void placeStrip(QWidget* strip) {
  QWidget* area = strip->parentWidget();
  const int height = strip->sizeHint().height();
  strip->setGeometry(0, area->height() - height, area->width(), height);
  strip->raise();
  strip->setVisible(!strip->findChildren<QLabel*>().isEmpty());
}

// Keeps the strip in place as the window is resized.
class StripPlacer : public QObject {
 public:
  explicit StripPlacer(QWidget* strip) : QObject(strip), strip_(strip) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Resize) placeStrip(strip_);
    return false;
  }

 private:
  QWidget* strip_;
};

QWidget* findStrip(QWidget* client) {
  return client ? client->findChild<QWidget*>(kStripName, Qt::FindDirectChildrenOnly) : nullptr;
}

QWidget* stripOf(QWidget* client) {
  if (QWidget* strip = findStrip(client)) return strip;
  auto* strip = new QWidget(client);
  strip->setObjectName(kStripName);
  auto* layout = new QVBoxLayout(strip);
  layout->setContentsMargins(4, 4, 4, 4);
  layout->setSpacing(2);
  client->installEventFilter(new StripPlacer(strip));
  return strip;
}

QLabel* makeLine(QWidget* strip, const QString& text) {
  auto* line = new QLabel(text, strip);
  line->setTextFormat(Qt::PlainText);  // may hold a name from the server
  line->setWordWrap(true);
  line->setFocusPolicy(Qt::NoFocus);
  // The tool-tip colours: a note over the content that reads as one, in the theme's contrast.
  line->setAutoFillBackground(true);
  line->setBackgroundRole(QPalette::ToolTipBase);
  line->setForegroundRole(QPalette::ToolTipText);
  line->setMargin(4);
  line->setAccessibleName(text);
  return line;
}

// The frame a line goes to: window's own, or for a dialog that has ended the frame it opened over.
PlatformWindow* lineFrame(PlatformWindow* window) {
  PlatformWindow* frame = frameOf(window);
  while (frame && frame->type == WindowType::Dialog && frame->ended && isLive(frame->opener)) {
    frame = frameOf(frame->opener);
  }
  return frame && frame->client ? frame : nullptr;
}

}  // namespace
}  // namespace ui::detail

namespace ui {
using namespace detail;

bool showPassingLine(WindowHandle window, std::u16string_view text) {
  return onUi([&] {
    if (!isLive(window)) return false;
    PlatformWindow* frame = lineFrame(window);
    if (!frame) return false;
    QWidget* strip = stripOf(frame->client);
    const QList<QLabel*> shown = strip->findChildren<QLabel*>();
    for (qsizetype i = 0; i + kPassingLinesShown <= shown.size(); ++i) delete shown[i];
    QLabel* line = makeLine(strip, toQt(text));
    strip->layout()->addWidget(line);
    layer().lastPassingLine = std::u16string(text);
    const QPointer<QWidget> guardedStrip = strip;
    QTimer::singleShot(kPassingLineMilliseconds, line, [line, guardedStrip] {
      delete line;
      if (guardedStrip) placeStrip(guardedStrip);
    });
    placeStrip(strip);
    QAccessibleEvent said(line, QAccessible::Alert);
    QAccessible::updateAccessibility(&said);
    return true;
  });
}

std::vector<std::u16string> passingLines(WindowHandle window) {
  return onUi([&] {
    std::vector<std::u16string> lines;
    PlatformWindow* frame = isLive(window) ? lineFrame(window) : nullptr;
    if (QWidget* strip = frame ? findStrip(frame->client) : nullptr) {
      for (const QLabel* line : strip->findChildren<QLabel*>()) lines.push_back(fromQt(line->text()));
    }
    return lines;
  });
}

std::u16string lastPassingLine() {
  return onUi([] { return initialize() ? layer().lastPassingLine : std::u16string(); });
}

}  // namespace ui
