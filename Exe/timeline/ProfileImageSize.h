// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which size of profile image the program asks for. The lists show the 48-pixel "_normal" picture
// unless the system's small icons are wider than 16 pixels (the "large icons" setting) or the
// screen has 1.5 or more screen pixels per layout pixel: then the 73-pixel "_bigger" one, which
// the drawing scales down smoothly instead of blowing a small one up. The profile view on such a
// screen takes the "_original" picture. Start-up sets both facts; the records read them when an
// image address is stored. Safe to set and read from any thread.
#include <string>

void setLargeProfileImages(bool large);
bool largeProfileImages();

// Screen pixels per layout pixel of the screen the program draws on.
void setScreenPixelRatio(double ratio);
// From this ratio on a screen counts as high-density.
inline constexpr double kHighDensityRatio = 1.5;

// Where a profile image is shown.
enum class PictureUse { Row, Profile };

// For a row: with large icons or a high-density screen every "_normal." in the address becomes
// "_bigger.". For the profile view on a high-density screen it becomes "_original."; elsewhere the
// profile view shows the row's size. Any other address is left unchanged.
void applyProfileImageSize(std::u16string& url, PictureUse use = PictureUse::Row);
