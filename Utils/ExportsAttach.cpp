#include "Utils/ExportsAttach.h"

#include <atomic>
#include <mutex>
#include <string>

#include "Platform/res/Resources.h"
#include "Platform/shell/ModuleLoader.h"

namespace exports {
namespace {

constexpr char kBundleName[] = "QuorbitRes.rcc";

std::atomic<bool> attached{false};
std::mutex attachLock;

// Any address inside this library names its file, and so its folder.
bool loadBundleBesideLibrary() {
  const std::string folder =
      shell::folderOfModuleContaining(reinterpret_cast<const void*>(&ensureAttached));
  return !folder.empty() && res::load(folder + "/" + kBundleName);
}

__attribute__((constructor)) void attachOnLoad() { ensureAttached(); }

}  // namespace

bool ensureAttached() noexcept {
  if (attached.load(std::memory_order_acquire)) return true;
  try {
    std::lock_guard<std::mutex> guard(attachLock);
    if (!attached.load(std::memory_order_relaxed) && loadBundleBesideLibrary()) {
      attached.store(true, std::memory_order_release);
    }
  } catch (...) {
    return false;
  }
  return attached.load(std::memory_order_acquire);
}

}  // namespace exports
