// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/shell/WindowPlace.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "Platform/base/Text.h"
#include "Platform/registry/Key.h"
#include "Shared/settings/SettingsKey.h"

namespace window_place {
namespace {

constexpr char16_t kWindowKey[] = u"Window";
constexpr char16_t kLastScreen[] = u"LastScreen";
constexpr std::size_t kMaxNameChars = 32;
constexpr std::size_t kMaxKeyChars = 96;

std::u16string windowKeyPath() {
  std::u16string path(kSettingsKey);
  path += u'\\';
  path += kWindowKey;
  return path;
}

bool allowedInKey(char16_t c) {
  return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
         c == u'-' || c == u'_' || c == u'.';
}

std::u16string number(int n) { return text::fromUtf8(std::to_string(n)); }

// Reads the record of one screen; nothing when it is missing or incomplete.
std::optional<ui::WindowPlacement> readRecord(const registry::Key& windows,
                                              const std::u16string& screenKey) {
  registry::Key record;
  if (FAILED(record.open(windows, screenKey))) return std::nullopt;
  std::uint32_t left = 0, top = 0, width = 0, height = 0, maximized = 0;
  if (FAILED(record.readDword(u"Left", left)) || FAILED(record.readDword(u"Top", top)) ||
      FAILED(record.readDword(u"Width", width)) || FAILED(record.readDword(u"Height", height))) {
    return std::nullopt;
  }
  record.readDword(u"Maximized", maximized);
  // Left and top are stored as the bits of signed numbers: a screen left of the primary has
  // negative coordinates.
  ui::WindowPlacement placement;
  placement.normal.left = static_cast<std::int32_t>(left);
  placement.normal.top = static_cast<std::int32_t>(top);
  placement.normal.right = placement.normal.left + static_cast<std::int32_t>(width);
  placement.normal.bottom = placement.normal.top + static_cast<std::int32_t>(height);
  placement.maximized = maximized != 0;
  if (placement.normal.width() <= 0 || placement.normal.height() <= 0) return std::nullopt;
  return placement;
}

const ui::ScreenArea* findByKey(const std::vector<ui::ScreenArea>& screens,
                                const std::u16string& key) {
  for (const ui::ScreenArea& screen : screens) {
    if (ScreenKey(screen) == key) return &screen;
  }
  return nullptr;
}

}  // namespace

std::u16string ScreenKey(const ui::ScreenArea& screen) {
  const Rect& g = screen.geometry;
  std::u16string key = number(g.width()) + u"x" + number(g.height()) + u"+" + number(g.left) +
                       u"+" + number(g.top);
  std::u16string name;
  for (char16_t c : screen.name) {
    if (name.size() == kMaxNameChars) break;
    name.push_back(allowedInKey(c) ? c : u'_');
  }
  if (!name.empty()) key += u" " + name;
  return key;
}

ui::WindowPlacement DefaultPlacement(const Rect& available) {
  const int width = std::min(kDefaultWidth, available.width());
  const int height = std::min(kDefaultHeight, std::max(available.height() - kTitleBarRoom, 1));
  ui::WindowPlacement placement;
  placement.normal.left = available.left + (available.width() - width) / 2;
  placement.normal.top = available.top + std::max((available.height() - height) / 2, kTitleBarRoom);
  placement.normal.right = placement.normal.left + width;
  placement.normal.bottom = placement.normal.top + height;
  return Clamp(placement, available);
}

ui::WindowPlacement Clamp(ui::WindowPlacement placement, const Rect& available) {
  Rect& r = placement.normal;
  const int width = std::clamp(r.width(), 1, std::max(available.width(), 1));
  const int height = std::clamp(r.height(), 1, std::max(available.height(), 1));
  r.left = std::clamp(r.left, available.left, std::max(available.left, available.right - width));
  r.top = std::clamp(r.top, available.top, std::max(available.top, available.bottom - height));
  r.right = r.left + width;
  r.bottom = r.top + height;
  return placement;
}

const ui::ScreenArea* ScreenOf(const std::vector<ui::ScreenArea>& screens,
                               const ui::WindowPlacement& placement) {
  const Rect& r = placement.normal;
  const Point centre{r.left + r.width() / 2, r.top + r.height() / 2};
  for (const ui::ScreenArea& screen : screens) {
    if (screen.geometry.contains(centre)) return &screen;
  }
  return screens.empty() ? nullptr : &screens.front();
}

ui::WindowPlacement Restore(const std::vector<ui::ScreenArea>& screens) {
  if (screens.empty()) return DefaultPlacement(Rect{});
  const ui::ScreenArea& primary = screens.front();
  registry::Key windows;
  if (SUCCEEDED(windows.open(registry::Root::CurrentUser, windowKeyPath()))) {
    std::u16string last;
    if (SUCCEEDED(windows.readString(kLastScreen, last, kMaxKeyChars + 1))) {
      if (const ui::ScreenArea* screen = findByKey(screens, last)) {
        if (auto placement = readRecord(windows, last)) return Clamp(*placement, screen->available);
      }
    }
    if (auto placement = readRecord(windows, ScreenKey(primary))) {
      return Clamp(*placement, primary.available);
    }
  }
  return DefaultPlacement(primary.available);
}

HRESULT Save(const std::vector<ui::ScreenArea>& screens, const ui::WindowPlacement& placement) {
  const ui::ScreenArea* screen = ScreenOf(screens, placement);
  if (!screen) return E_FAIL;
  const std::u16string screenKey = ScreenKey(*screen);
  registry::Key windows;
  HRESULT result = windows.create(registry::Root::CurrentUser, windowKeyPath());
  if (FAILED(result)) return result;
  registry::Key record;
  if (FAILED(result = record.create(windows, screenKey))) return result;
  registry::WriteBatch batch(windows);
  const Rect& r = placement.normal;
  const auto bits = [](int n) { return static_cast<std::uint32_t>(n); };
  for (const auto& [name, value] : {std::pair<const char16_t*, std::uint32_t>{u"Left", bits(r.left)},
                                    {u"Top", bits(r.top)},
                                    {u"Width", bits(r.width())},
                                    {u"Height", bits(r.height())},
                                    {u"Maximized", placement.maximized ? 1u : 0u}}) {
    if (FAILED(result = record.writeDword(name, value))) return result;
  }
  if (FAILED(result = windows.writeString(kLastScreen, screenKey))) return result;
  return batch.commit();
}

}  // namespace window_place
