// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Lines controls up with a reference control of the same dialog, each keeping its own vertical
// place and size (client coordinates).
#include <initializer_list>

#include "Platform/base/WindowHandle.h"

namespace dialogs {

enum class AlignEdge {
  Left = 0,   // each control's left edge goes on the reference control's left edge
  Right = 1,  // each control's right edge goes on the reference control's right edge
};

// Controls that the dialog lacks are skipped; nothing happens without the reference control.
void AlignToControl(WindowHandle dialog, AlignEdge edge, int referenceId,
                    std::initializer_list<int> controlIds);

}  // namespace dialogs
