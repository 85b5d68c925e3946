// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Owners of the window layer's handles, and the scope that selects a drawing object into a device
// context.
//
// Each owner holds one handle (or none) and frees it when it goes: a font, pen, brush, bitmap or
// image list with its delete call, a window with destroyWindow. They move and never copy; a
// moved-from owner holds nothing and frees nothing. Taking over a handle that a create call
// returned is explicit (the constructor, or reset), and so is handing it on (release, after which
// the caller frees it). get() lends the handle: it stays the owner's.
//
//   ui::Font bold(ui::createFont(description));   // freed when bold goes
//   if (!bold) return E_FAIL;
//   ui::ScopedSelect selected(dc, bold);          // bold is the dc's font until selected goes
//
// Thread rules as in DeviceContext.h and Window.h; an OwnedWindow's get() may also be read on
// other threads while the user-interface thread replaces or destroys its window.
#include <atomic>
#include <utility>

#include "Platform/base/WindowHandle.h"
#include "Platform/ui/DeviceContext.h"
#include "Platform/ui/Window.h"

namespace ui {

namespace detail {

// The owner of a handle that Free frees.
template <typename Handle, auto Free>
class OwnedHandle {
 public:
  OwnedHandle() noexcept = default;
  // Takes over handle; null owns nothing.
  explicit OwnedHandle(Handle handle) noexcept : handle_(handle) {}
  OwnedHandle(OwnedHandle&& other) noexcept : handle_(other.release()) {}
  // Frees what this owner held and takes over other's handle.
  OwnedHandle& operator=(OwnedHandle&& other) noexcept {
    reset(other.release());
    return *this;
  }
  OwnedHandle(const OwnedHandle&) = delete;
  OwnedHandle& operator=(const OwnedHandle&) = delete;
  ~OwnedHandle() { reset(); }

  Handle get() const noexcept { return handle_; }
  explicit operator bool() const noexcept { return handle_ != nullptr; }
  // Hands the handle over: the caller frees it; this owner holds nothing afterwards.
  [[nodiscard]] Handle release() noexcept { return std::exchange(handle_, nullptr); }
  // Frees the handle held (if any) and takes over handle.
  void reset(Handle handle = nullptr) noexcept {
    if (Handle old = std::exchange(handle_, handle)) Free(old);
  }

 private:
  Handle handle_ = nullptr;
};

}  // namespace detail

using Font = detail::OwnedHandle<FontHandle, &deleteFont>;
using Pen = detail::OwnedHandle<PenHandle, &deletePen>;
using Brush = detail::OwnedHandle<BrushHandle, &deleteBrush>;
using Bitmap = detail::OwnedHandle<BitmapHandle, &deleteBitmap>;
using ImageList = detail::OwnedHandle<ImageListHandle, &destroyImageList>;

// A window the code destroys itself, such as a soft-key menu bar made with createMenuBar. A window
// that is already gone (destroyed with its parent) is left alone.
class OwnedWindow {
 public:
  OwnedWindow() noexcept = default;
  explicit OwnedWindow(WindowHandle window) noexcept : window_(window) {}
  OwnedWindow(OwnedWindow&& other) noexcept : window_(other.release()) {}
  OwnedWindow& operator=(OwnedWindow&& other) noexcept {
    reset(other.release());
    return *this;
  }
  OwnedWindow(const OwnedWindow&) = delete;
  OwnedWindow& operator=(const OwnedWindow&) = delete;
  ~OwnedWindow() { reset(); }

  WindowHandle get() const noexcept { return window_.load(); }
  explicit operator bool() const noexcept { return get() != nullptr; }
  [[nodiscard]] WindowHandle release() noexcept { return window_.exchange(nullptr); }
  // Destroys the window held (if any) and takes over window.
  void reset(WindowHandle window = nullptr) {
    if (WindowHandle old = window_.exchange(window)) destroyWindow(old);
  }

 private:
  std::atomic<WindowHandle> window_{nullptr};
};

// Selects a font, pen or brush into a device context, and puts back the one selected before when
// the scope ends, also when that was none (for a font: the context's base font). The object must
// outlive the scope, so an owner that is about to go (a temporary) is refused. Scopes on one
// context end in the reverse order of their start.
class ScopedSelect {
 public:
  ScopedSelect(DeviceContext& dc, FontHandle font);  // null keeps the current font
  ScopedSelect(DeviceContext& dc, PenHandle pen);
  ScopedSelect(DeviceContext& dc, BrushHandle brush);
  ScopedSelect(DeviceContext& dc, const Font& font) : ScopedSelect(dc, font.get()) {}
  ScopedSelect(DeviceContext& dc, const Pen& pen) : ScopedSelect(dc, pen.get()) {}
  ScopedSelect(DeviceContext& dc, const Brush& brush) : ScopedSelect(dc, brush.get()) {}
  ScopedSelect(DeviceContext&, Font&&) = delete;
  ScopedSelect(DeviceContext&, Pen&&) = delete;
  ScopedSelect(DeviceContext&, Brush&&) = delete;
  // FontHandle is a plain pointer: any other handle (a bitmap, say) would pass for a font.
  template <typename Other>
  ScopedSelect(DeviceContext&, Other*) = delete;
  ~ScopedSelect();
  ScopedSelect(const ScopedSelect&) = delete;
  ScopedSelect& operator=(const ScopedSelect&) = delete;

 private:
  enum class Kind { Font, Pen, Brush };
  DeviceContext& dc_;
  Kind kind_;
  void* previous_;
};

}  // namespace ui
