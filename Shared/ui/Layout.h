// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Sizing controls to their parent's client area (width W, height H), with lengths given for a
// 96-dpi screen scaled to this one.
#include <initializer_list>

#include "Platform/base/WindowHandle.h"

// n given at 96 dpi, in pixels of this screen: (n * dpi + 48) / 96 with the horizontal or vertical
// dots per inch, read once for the process (-1 when there is no screen).
int ScaleX(int n);
int ScaleY(int n);
// Forgets the dots per inch read, so that the next call reads them again (for tests that change
// QUORBIT_DPI within one process).
void ResetScaleForTests();

// Moves and sizes control id of parent by mode, with the control's own width w and height h:
// 0 (and any unknown mode) fills the parent; 1 keeps w at the left, full height; 2 keeps w at the
// right, full height; 3 keeps h at the top, full width; 4 keeps h at the bottom, full width.
void FitControl(WindowHandle parent, int id, int mode);
// Keeps position and width; the bottom margin becomes the left margin.
void StretchToBottom(WindowHandle parent, int id);
// x = ScaleX(7), width = W - 2 * ScaleX(7); vertical place unchanged.
void StretchAcross(WindowHandle parent, std::initializer_list<int> ids);
// Keeps position and height; width reaches ScaleX(7) short of the right edge.
void StretchToRightMargin(WindowHandle parent, std::initializer_list<int> ids);
