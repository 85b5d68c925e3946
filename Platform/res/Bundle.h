// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The contents of a resource bundle, read out of its file bytes: the parsed string table and every
// entry's bytes by name.
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "Platform/res/Catalogues.h"
#include "Platform/res/StringTable.h"

namespace res {

struct Bundle {
  StringMap strings;
  std::map<std::string, std::string, std::less<>> entries;
  // Over entries' bytes, so declared after them: it goes first.
  std::unique_ptr<Catalogues> catalogues;
};

// The bundle held in bytes (a file made by Qt's rcc --binary), or null when the bytes are not a
// well-formed bundle or its string table is missing or malformed.
std::unique_ptr<Bundle> readBundle(std::string_view bytes);

}  // namespace res
