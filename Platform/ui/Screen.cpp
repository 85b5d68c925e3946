// SPDX-License-Identifier: GPL-3.0-or-later
// The screen and the desktop: dots per inch, the platform type, system colours, the clipboard,
// the wait cursor and the image file picker.
#include "Platform/ui/Screen.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPalette>
#include <QScreen>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>

#include "Platform/ui/Contrast.h"
#include "Platform/ui/WindowRecord.h"

namespace ui {
namespace {

int dpiOverride() {
  const char* value = std::getenv("QUORBIT_DPI");
  if (!value) return 0;
  char* end = nullptr;
  const long dpi = std::strtol(value, &end, 10);
  return (end != value && *end == '\0' && dpi >= 48 && dpi <= 960) ? static_cast<int>(dpi) : 0;
}

int screenDpi(bool horizontal) {
  if (const int forced = dpiOverride()) return forced;
  return detail::onUi([&] {
    if (!initialize()) return -1;
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return -1;
    const double dpi = horizontal ? screen->logicalDotsPerInchX() : screen->logicalDotsPerInchY();
    return static_cast<int>(std::lround(dpi));
  });
}

std::mutex platformMutex;
std::u16string platformSetting;

QColor qtColour(Colour c) { return QColor(redOf(c), greenOf(c), blueOf(c)); }
Colour ourColour(const QColor& c) { return rgb(c.red(), c.green(), c.blue()); }

// Hints and secondary lines take the palette's disabled text colour, which many styles make too
// pale to read (Fusion: #C2C2C2 on #EFEFEF); it is darkened or lightened as far as the lists' and
// dialogs' backgrounds need.
QColor readableGrey(const QPalette& palette) {
  const auto background = [&](QPalette::ColorRole role) {
    return ourColour(palette.color(QPalette::Active, role));
  };
  return qtColour(readableOn(
      ourColour(palette.color(QPalette::Disabled, QPalette::Text)),
      {background(QPalette::Base), background(QPalette::Window), background(QPalette::Button)},
      kBodyTextContrast));
}

QColor paletteColour(int index) {
  const QPalette palette = QApplication::palette();
  switch (index) {
    case COLOR_ACTIVECAPTION:
      return palette.color(QPalette::Active, QPalette::Highlight);
    case COLOR_WINDOW:
      return palette.color(QPalette::Active, QPalette::Base);
    case COLOR_WINDOWTEXT:
      return palette.color(QPalette::Active, QPalette::Text);
    case COLOR_HIGHLIGHT:
      return palette.color(QPalette::Active, QPalette::Highlight);
    case COLOR_HIGHLIGHTTEXT:
      return palette.color(QPalette::Active, QPalette::HighlightedText);
    case COLOR_BTNFACE:
      return palette.color(QPalette::Active, QPalette::Button);
    case COLOR_GRAYTEXT:
      return readableGrey(palette);
    default:
      return QColor(Qt::black);
  }
}

}  // namespace

namespace detail {

void followDpiOverride() {
  const int forced = dpiOverride();
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!forced || !screen) return;
  const qreal screenDpi = screen->logicalDotsPerInchY();
  if (screenDpi <= 0 || std::lround(screenDpi) == forced) return;
  // Qt's own widgets size themselves by their font: a font of the forced dots per inch makes the
  // soft-key bar, menus and message boxes grow with the lengths the layout scales.
  QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
  const int pixels = QFontInfo(font).pixelSize();
  font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels * forced / screenDpi))));
  QApplication::setFont(font);
}

}  // namespace detail

int dpiX() { return screenDpi(true); }
int dpiY() { return screenDpi(false); }

double devicePixelRatio() {
  return detail::onUi([]() -> double {
    if (!initialize()) return 1.0;
    return std::max<double>(qGuiApp->devicePixelRatio(), 1.0);
  });
}

std::u16string platformTypeText() {
  {
    std::lock_guard lock(platformMutex);
    if (!platformSetting.empty()) return platformSetting;
  }
  if (const char* value = std::getenv("QUORBIT_PLATFORM")) {
    std::u16string text;
    for (const char* c = value; *c && text.size() < 64; ++c) {
      text.push_back(static_cast<char16_t>(static_cast<unsigned char>(*c)));
    }
    return text;
  }
  return u"PocketPC";
}

void setPlatformTypeText(std::u16string_view text) {
  std::lock_guard lock(platformMutex);
  platformSetting = std::u16string(text.substr(0, 64));
}

Size phoneScreenSize() { return Size{detail::scaleX(240), detail::scaleY(320)}; }

namespace {

Rect rectOf(const QRect& r) { return Rect{r.x(), r.y(), r.x() + r.width(), r.y() + r.height()}; }

std::optional<bool> screenOverride() {
  const char* value = std::getenv("QUORBIT_SCREEN");
  if (!value) return std::nullopt;
  if (std::strcmp(value, "phone") == 0) return true;
  if (std::strcmp(value, "desktop") == 0) return false;
  return std::nullopt;
}

}  // namespace

bool isPhoneScreen() {
  if (const std::optional<bool> forced = screenOverride()) return *forced;
  return detail::onUi([] {
    if (!initialize()) return false;
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen && screen->availableGeometry().width() < kPhoneScreenWidth;
  });
}

std::vector<ScreenArea> screens() {
  return detail::onUi([] {
    std::vector<ScreenArea> areas;
    if (!initialize()) return areas;
    const QScreen* primary = QGuiApplication::primaryScreen();
    for (const QScreen* screen : QGuiApplication::screens()) {
      ScreenArea area{detail::fromQt(screen->name()), rectOf(screen->geometry()),
                      rectOf(screen->availableGeometry()), screen == primary};
      if (area.primary) {
        areas.insert(areas.begin(), std::move(area));
      } else {
        areas.push_back(std::move(area));
      }
    }
    return areas;
  });
}

Colour systemColour(int index) {
  return detail::onUi([&]() -> Colour {
    if (!initialize()) return 0;
    const QColor colour = paletteColour(index);
    return rgb(colour.red(), colour.green(), colour.blue());
  });
}

bool setClipboardText(std::u16string_view text) {
  return detail::onUi([&] {
    if (!initialize() || !QGuiApplication::clipboard()) return false;
    QGuiApplication::clipboard()->setText(detail::toQt(text));
    return true;
  });
}

std::u16string clipboardText() {
  return detail::onUi([&]() -> std::u16string {
    if (!initialize() || !QGuiApplication::clipboard()) return {};
    return detail::fromQt(QGuiApplication::clipboard()->text());
  });
}

// The application keeps a stack of override cursors; each show pushes one and each restore pops
// one, so the token only tells a real show from a show without a display.
void* showWaitCursor() {
  if (!QCoreApplication::instance()) return nullptr;
  return detail::onUi([]() -> void* {
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    static int token;
    return &token;
  });
}

void restoreCursor(void* previous) {
  if (!previous || !QCoreApplication::instance()) return;
  detail::onUi([] {
    if (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
  });
}

bool isWaitCursorShown() {
  if (!QCoreApplication::instance()) return false;
  return detail::onUi([] {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor && cursor->shape() == Qt::WaitCursor;
  });
}

}  // namespace ui
