// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The resource bundle QuorbitRes: every text the user sees, the dialog templates, menu bars,
// accelerators and the default profile image, looked up by number.
//
// load() reads the whole bundle into memory once; afterwards every lookup is a read of immutable
// data and may run on any thread. Pointers and views handed out stay valid until unload() or the
// next load().
#include <string>
#include <string_view>

namespace res {

// Loads the bundle from a file; false when it cannot be read or is not a bundle (a bundle that
// fails to load leaves nothing loaded).
bool load(const std::string& path);
// Loads "QuorbitRes.rcc" from the folder of the running program.
bool loadBesideProgram();
void unload();
bool loaded();

// The text of string id, NUL-terminated and owned by the bundle until unload(); u"" when the bundle
// or the id is missing (a missing string is used as no text).
const char16_t* string(int id);

// The bytes of a named entry of the bundle ("strings.txt", "dialogs/450.json", "images/900.png");
// an empty view when the bundle or the entry is missing.
std::string_view bytes(std::string_view name);

// The encoded bytes of image id (900 is the default profile picture); empty when missing.
std::string_view image(int id);

}  // namespace res
