// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Structural check of a binary resource bundle (the format written by Qt's rcc --binary) before Qt
// reads it: Qt's reader trusts every offset in the file, so a damaged bundle must be refused here.
#include <string_view>

namespace res {

// True when the bytes are a bundle whose header, tree, names and data all lie inside the bytes,
// whose names are plain path parts, whose tree has no cycles or shared nodes, and whose entries are
// stored uncompressed.
bool isWellFormedBundle(std::string_view bytes);

}  // namespace res
