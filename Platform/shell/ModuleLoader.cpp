// SPDX-License-Identifier: GPL-3.0-or-later
#include "Platform/shell/ModuleLoader.h"

#include <dlfcn.h>

#include <filesystem>
#include <system_error>

namespace shell {
namespace {

using LookupFn = void* (*)(std::int32_t);

std::string parentFolder(const std::filesystem::path& file) {
  return file.has_parent_path() ? file.parent_path().string() : std::string();
}

}  // namespace

std::string programFolder() {
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : parentFolder(exe);
}

std::string folderOfModuleContaining(const void* address) {
  Dl_info info{};
  if (!address || dladdr(address, &info) == 0 || !info.dli_fname) return {};
  const std::filesystem::path file(info.dli_fname);
  // The program itself may be reported without its path.
  if (!file.is_absolute()) return {};
  return parentFolder(file);
}

ModuleHandle loadModuleBesideProgram(std::string_view fileName) {
  // Joining a name that starts with "/" would replace the folder, and "../" would lead out of it.
  if (fileName.empty() || fileName.find('/') != std::string_view::npos) return nullptr;
  const std::string folder = programFolder();
  if (folder.empty()) return nullptr;
  // A full path, so that the loader never walks its search path for the file.
  const std::string path = (std::filesystem::path(folder) / fileName).string();
  // With RTLD_NOW an unresolved function fails the load here rather than at its first call.
  return static_cast<ModuleHandle>(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL));
}

void* moduleEntry(ModuleHandle module, const char* lookupName, std::int32_t ordinal) {
  if (!module || !lookupName) return nullptr;
  // The cast is unchecked: lookupName must name a function that takes an std::int32_t and returns
  // void*.
  auto lookup = reinterpret_cast<LookupFn>(dlsym(module, lookupName));
  return lookup ? lookup(ordinal) : nullptr;
}

}  // namespace shell
