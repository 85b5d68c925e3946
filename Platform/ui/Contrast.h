// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text contrast by the relative luminance of sRGB colours: 1:1 for equal colours up to 21:1 for
// black on white. Body text needs 4.5:1 against what it is drawn on, large or bold titles 3:1.
#include <initializer_list>

#include "Platform/ui/Geometry.h"

namespace ui {

inline constexpr double kBodyTextContrast = 4.5;
inline constexpr double kTitleContrast = 3.0;

double contrastRatio(Colour a, Colour b);

// text itself when it reaches ratio against every background; otherwise text moved the least
// towards black or white that does (black or white where neither reaches it).
Colour readableOn(Colour text, std::initializer_list<Colour> backgrounds, double ratio);

}  // namespace ui
