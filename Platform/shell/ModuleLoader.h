// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Loading the program's companion libraries and reaching their entries by ordinal. A companion
// library lies in the running program's own folder and is never searched for elsewhere; it exports
// one C lookup function that maps an ordinal to an entry, so ordinals stay the contract between the
// program and the library.
#include <cstdint>
#include <string>
#include <string_view>

namespace shell {

struct LoadedModule;
// A loaded library; loading the same file again gives the same handle. Never unloaded.
using ModuleHandle = LoadedModule*;

// The folder of the running program, without a trailing "/"; empty when it cannot be found.
std::string programFolder();

// The folder of the loaded file (program or library) that contains address, without a trailing
// "/"; empty when it cannot be found.
std::string folderOfModuleContaining(const void* address);

// Loads fileName (a bare file name such as "libutils.so") from the program's folder, resolving all
// of its symbols at once and keeping them to itself. Null when the file is missing or cannot be
// loaded, or when fileName holds a "/".
ModuleHandle loadModuleBesideProgram(std::string_view fileName);

// The entry that the module's lookup function lookupName gives for ordinal; null when the module
// exports no such function or the function knows no such ordinal.
void* moduleEntry(ModuleHandle module, const char* lookupName, std::int32_t ordinal);

}  // namespace shell
