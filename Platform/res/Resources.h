#pragma once
// The resource bundle QuorbitRes: every text the user sees (and, later, dialog templates, menu bars,
// accelerators and the default profile image), looked up by number.
#include <string>

namespace res {

// Loads the bundle from a file; false when it cannot be read or is not a bundle.
bool load(const std::string& path);
// Loads "QuorbitRes.rcc" from the folder of the running program.
bool loadBesideProgram();
void unload();
bool loaded();

// The text of string id, NUL-terminated and owned by the bundle until unload(); u"" when the bundle
// or the id is missing (a missing string is used as no text).
const char16_t* string(int id);

}  // namespace res
