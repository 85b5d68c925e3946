// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program's side of the Settings record: loading it at start-up also tells the timeline records
// which profile image size to ask for.
#include "Shared/settings/Settings.h"

// Settings::Load, then the profile image size from LargeIcons and the screen's pixel ratio.
// Start-up calls this instead of Load.
HRESULT LoadProgramSettings(Settings& settings);
