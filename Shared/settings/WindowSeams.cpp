// SPDX-License-Identifier: GPL-3.0-or-later
#include "Shared/settings/WindowSeams.h"

#include <mutex>

namespace seams {
namespace {

// Its address is the placeholder handle; the content is never used.
char placeholderFont;

struct Hooks {
  std::mutex mutex;
  FontCreateHook createFont;
  FontDeleteHook deleteFont;
  MessageBoxHook messageBox;
  SmallIconWidthHook smallIconWidth;
};

// Built on first use, so it is ready even for a call made during static initialisation.
Hooks& hooks() {
  static Hooks instance;
  return instance;
}

// The copy lets the hook run after the lock is released. Otherwise an open modal box would block
// other threads' calls, and a hook that called back into this code would deadlock.
template <typename Hook>
Hook current(Hook Hooks::*member) {
  Hooks& h = hooks();
  std::lock_guard lock(h.mutex);
  return h.*member;
}

}  // namespace

// A font made by the previous create hook goes to the new delete hook, so do not swap the pair
// while such a font is alive.
void setFontHooks(FontCreateHook create, FontDeleteHook destroy) {
  Hooks& h = hooks();
  std::lock_guard lock(h.mutex);
  h.createFont = std::move(create);
  h.deleteFont = std::move(destroy);
}

void setMessageBoxHook(MessageBoxHook hook) {
  Hooks& h = hooks();
  std::lock_guard lock(h.mutex);
  h.messageBox = std::move(hook);
}

void setSmallIconWidthHook(SmallIconWidthHook hook) {
  Hooks& h = hooks();
  std::lock_guard lock(h.mutex);
  h.smallIconWidth = std::move(hook);
}

HRESULT createFont(const FontRequest& request, FontHandle& font) {
  const FontCreateHook create = current(&Hooks::createFont);
  if (!create) {
    font = &placeholderFont;
    return S_OK;
  }
  FontHandle made = nullptr;
  const HRESULT hr = create(request, made);
  if (FAILED(hr)) return hr;
  // Success with a null handle is turned into a failure, so callers can rely on a font after S_OK;
  // font itself is left untouched on failure.
  if (!made) return E_FAIL;
  font = made;
  return S_OK;
}

void deleteFont(FontHandle font) {
  if (!font || isPlaceholderFont(font)) return;
  const FontDeleteHook destroy = current(&Hooks::deleteFont);
  if (destroy) destroy(font);
}

bool isPlaceholderFont(FontHandle font) { return font == &placeholderFont; }

int messageBox(WindowHandle owner, std::u16string_view text, std::u16string_view caption,
               std::uint32_t flags) {
  const MessageBoxHook show = current(&Hooks::messageBox);
  return show ? show(owner, text, caption, flags) : 0;
}

int smallIconWidth() {
  const SmallIconWidthHook width = current(&Hooks::smallIconWidth);
  return width ? width() : 16;
}

}  // namespace seams
