// SPDX-License-Identifier: GPL-3.0-or-later
#include "Utils/ExportsAttach.h"

#include <atomic>
#include <mutex>
#include <string>

#include "Platform/res/Resources.h"
#include "Platform/shell/ModuleLoader.h"
#include "Platform/ui/PicturePicker.h"
#include "Shared/ui/WindowLayer.h"
#include "Utils/media/PicturePicker.h"

namespace exports {
namespace {

constexpr char kBundleName[] = "QuorbitRes.rcc";

std::atomic<bool> bundleLoaded{false};
std::atomic<bool> attached{false};
std::mutex attachLock;

// Any address inside this library names its file, and so its folder.
bool loadBundleBesideLibrary() {
  const std::string folder =
      shell::folderOfModuleContaining(reinterpret_cast<const void*>(&ensureAttached));
  return !folder.empty() && res::load(folder + "/" + kBundleName, res::userLanguages());
}

bool ensureBundle() {
  if (bundleLoaded.load(std::memory_order_acquire)) return true;
  std::lock_guard<std::mutex> guard(attachLock);
  if (!bundleLoaded.load(std::memory_order_relaxed) && loadBundleBesideLibrary()) {
    bundleLoaded.store(true, std::memory_order_release);
  }
  return bundleLoaded.load(std::memory_order_acquire);
}

// Without a window layer the requests still work; only the dialogs then fail to open.
void startWindowLayer() {
  if (InstallWindowLayer()) media::setPicturePicker(ui::pickImageFile);
}

// The bundle is loaded as the library is; the window layer waits for the first lookup, which comes
// once every static of the library has been initialised.
__attribute__((constructor)) void attachOnLoad() {
  try {
    ensureBundle();
  } catch (...) {
  }
}

}  // namespace

bool ensureAttached() noexcept {
  if (attached.load(std::memory_order_acquire)) return true;
  try {
    if (!ensureBundle()) return false;
    static std::once_flag layerOnce;
    std::call_once(layerOnce, startWindowLayer);
    attached.store(true, std::memory_order_release);
  } catch (...) {
    return false;
  }
  return true;
}

}  // namespace exports
