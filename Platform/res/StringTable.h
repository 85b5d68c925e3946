// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The bundle's string table: the text of strings.txt, one "id<TAB>text" line per string, read into
// a map from id to text.
#include <map>
#include <string>
#include <string_view>

namespace res {

using StringMap = std::map<int, std::u16string>;

// Reads the UTF-8 lines of a string table. Blank lines and lines starting with '#' are skipped; the
// text may use the escapes \n, \t and \\. A line without an id, without the tab, with an unknown
// escape or with an id seen before makes the whole table invalid: false, and out is left empty.
bool parseStringTable(std::string_view utf8, StringMap& out);

}  // namespace res
