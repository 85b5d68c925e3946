// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which size of profile image the lists show. The settings set it from the system's small-icon
// width (wider than 16 pixels: the large images); the records read it when an image address is
// stored. Safe to set and read from any thread.
#include <string>

void setLargeProfileImages(bool large);
bool largeProfileImages();

// With large images on, every "_normal." in the address becomes "_bigger."; otherwise unchanged.
void applyProfileImageSize(std::u16string& url);
