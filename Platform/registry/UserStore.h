// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The current user's registry file. By default it is "$XDG_CONFIG_HOME/Quorbit/registry.db" (or
// "~/.config/Quorbit/registry.db"), in a folder only the user may enter; the file is opened on
// first use and shared by the whole process. The environment is read at every use, so a process
// that points XDG_CONFIG_HOME or HOME elsewhere (a test) moves to the store there, in every copy of
// this layer it holds (the utils library has its own).
#include <memory>
#include <string>

#include "Platform/registry/Store.h"

namespace registry {

// The store every Key opens; never null (a store that could not be opened is in state Failed).
std::shared_ptr<Store> userStore();

// The path the user store has or will have; the protection key lives beside it.
std::string userStorePath();

// Tests and tools: use the file at path from now on (its folder must exist). Keys opened before
// keep the store they were opened on.
void useStoreAt(const std::string& path);
// Back to the default location, read again from the environment.
void useDefaultStore();

}  // namespace registry
