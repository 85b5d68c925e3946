// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shared/ui/DialogHelpers.h"

#include <string_view>
#include <utility>

#include "Platform/ui/DeviceContext.h"
#include "Platform/ui/Menu.h"
#include "Platform/ui/Screen.h"

int InitDialogForDevice(WindowHandle dialog) {
  ui::initDialogFullScreen(dialog);
  return 0;
}

HRESULT CreateMenuBar(WindowHandle parent, int barId, ui::OwnedWindow* slot, bool overrideBack) {
  if (!slot) return E_INVALIDARG;
  slot->reset();
  ui::OwnedWindow bar(ui::createMenuBar(parent, barId, overrideBack));
  if (!bar) return E_FAIL;
  *slot = std::move(bar);
  return S_OK;
}

HRESULT SetSoftKeyText(WindowHandle bar, int buttonId, const char16_t* text) {
  if (!text) return E_INVALIDARG;
  return ui::setSoftKeyText(bar, buttonId, text) ? S_OK : E_FAIL;
}

HRESULT CreateBoldFont(ui::Font* font) {
  if (!font) return E_INVALIDARG;
  const int dpi = ui::dpiY();
  if (dpi <= 0) return E_FAIL;
  ui::LogicalFont description = ui::systemFont();
  description.weight = ui::FW_BOLD;
  description.height = -(dpi * 10 / 72);
  font->reset(ui::createFont(description));
  return *font ? S_OK : E_FAIL;
}

HRESULT SetFontOn(WindowHandle dialog, FontHandle font, std::initializer_list<int> controlIds) {
  if (!font) return E_FAIL;
  for (int id : controlIds) {
    // An id without a control is skipped, and the call still returns S_OK.
    if (WindowHandle control = ui::control(dialog, id)) ui::setFont(control, font);
  }
  return S_OK;
}

int PlatformType() {
  const std::u16string text = ui::platformTypeText();
  const std::u16string_view name = std::u16string_view(text).substr(0, 64);
  // The whole name must match; a longer text that merely starts with it gives 0.
  if (name == u"PocketPC") return kPlatformPocketPC;
  if (name == u"SmartPhone") return kPlatformSmartphone;
  return 0;
}

bool IsPocketPC() { return PlatformType() == kPlatformPocketPC; }
