// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The resource bundle QuorbitRes: every text the user sees, the dialog templates, menu bars,
// accelerators and the default profile image, looked up by number.
//
// load() reads the whole bundle into memory once; afterwards every lookup is a read of immutable
// data and may run on any thread. Pointers and views handed out stay valid until unload() or the
// next load().
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/res/LanguageChoice.h"

namespace res {

// Loads the bundle from a file; false when it cannot be read or is not a bundle (a bundle that
// fails to load leaves nothing loaded). Texts are in the first of languages (catalogue names such
// as "de_DE" or "de", best first; userLanguages() gives the user's) that translates them, else in
// the bundle's English.
bool load(const std::string& path, const std::vector<std::string>& languages = {});
// Loads "QuorbitRes.rcc" from the folder of the running program.
bool loadBesideProgram(const std::vector<std::string>& languages = {});
void unload();
bool loaded();

// The text of string id, NUL-terminated and owned by the bundle until unload(); u"" when the bundle
// or the id is missing (a missing string is used as no text).
const char16_t* string(int id);

// The text of string id in the plural form that count takes in the text's language (one form for 1
// and another for 2 in English and German; 0 and 1 share a form in French). Use it for every text
// that shows a number of things; string(id) gives the first form. Empty when the id is missing.
std::u16string pluralString(int id, std::int64_t count);

// The text of a menu or dialog template ("menus", "dialogs") given in English in its JSON, in the
// user's language where a catalogue translates it, else unchanged.
std::u16string templateText(const char* context, std::u16string_view english);

// The languages whose catalogues the loaded bundle uses, best first; empty for English alone.
std::vector<std::string> languages();

// The bytes of a named entry of the bundle ("strings.txt", "dialogs/450.json", "images/900.png");
// an empty view when the bundle or the entry is missing.
std::string_view bytes(std::string_view name);

// The encoded bytes of image id (900 is the default profile picture); empty when missing.
std::string_view image(int id);

}  // namespace res
