// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The library's load-time work: loading the resource bundle QuorbitRes.rcc from the library's own
// folder, and starting the library's copy of the window layer (so that its dialogs run modally
// over the program's windows, or on their own in a process that only loads the library) with the
// wait cursor's hooks and the picture picker. While the bundle is missing, the library serves no
// entry, and every lookup tries once more, so a bundle put in place later is picked up by the
// next lookup.

namespace exports {

// True once the bundle is loaded and the window layer has been started; otherwise one more attempt
// is made first. Safe on any thread, but not from a static constructor: the window layer's own
// statics must be initialised first.
bool ensureAttached() noexcept;

}  // namespace exports
