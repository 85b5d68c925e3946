// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the settings live: the current user's key "Software\Velmoor\Quorbit", also the root of the
// account subkeys. RegistryKey is the open-key wrapper every settings reader uses; it owns one open
// key, closes it on destruction and applies the registry's read rules (Platform/registry/Key.h).
#include <string_view>

#include "Platform/registry/Key.h"

using RegistryKey = registry::Key;

inline constexpr std::u16string_view kSettingsKey = u"Software\\Velmoor\\Quorbit";
