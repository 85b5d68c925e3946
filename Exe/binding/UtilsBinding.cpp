// SPDX-License-Identifier: GPL-3.0-or-later
#include "Exe/binding/UtilsBinding.h"

#include <atomic>
#include <string_view>

#include "Platform/shell/ModuleLoader.h"

namespace {

constexpr std::string_view kUtilsFile = "libutils.so";

using ModuleSlot = std::atomic<shell::ModuleHandle>;
using EntrySlot = std::atomic<void*>;

ModuleSlot utilsModule{nullptr};

// One slot per row of the entry table, in the table's order.
EntrySlot entrySlots[kUtilsEntryCount]{};

// Makes entry hold the module's entry for ordinal if it can. The module is loaded when its slot is
// empty (and tried again at the next call when that fails); an entry already found is never looked
// up again. Only found values are stored, so two threads binding at once can only store the same
// module and the same entry.
void bindEntry(ModuleSlot& module, std::string_view fileName, EntrySlot& entry,
               std::int32_t ordinal) {
  shell::ModuleHandle handle = module.load(std::memory_order_acquire);
  if (!handle) {
    handle = shell::loadModuleBesideProgram(fileName);
    if (!handle) return;
    module.store(handle, std::memory_order_release);
  } else if (entry.load(std::memory_order_acquire)) {
    return;
  }
  if (void* found = shell::moduleEntry(handle, QUORBIT_UTILS_LOOKUP, ordinal)) {
    entry.store(found, std::memory_order_release);
  }
}

}  // namespace

void* utils_binding::boundEntry(std::size_t index) {
  EntrySlot& slot = entrySlots[index];
  bindEntry(utilsModule, kUtilsFile, slot, kUtilsEntries[index].ordinal);
  return slot.load(std::memory_order_acquire);
}

bool UtilsBinding::HasEntry(std::int32_t ordinal) {
  EntrySlot probe{nullptr};
  bindEntry(utilsModule, kUtilsFile, probe, ordinal);
  return probe.load(std::memory_order_acquire) != nullptr;
}
