// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Inside the window layer: calling the test seam of ModalHook.h.
#include "Platform/ui/ModalHook.h"

namespace ui::detail {
// The hook's answer, or 0 without a hook.
int callModalHook(const ModalEvent& event);
}  // namespace ui::detail
