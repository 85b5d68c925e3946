#pragma once
// The library's load-time work: loading the resource bundle QuorbitRes.rcc from the library's own
// folder. It runs when the library is loaded; while it has not succeeded, the library serves no
// entry, and every lookup tries it once more, so a bundle put in place later is picked up by the
// next lookup.

namespace exports {

// True once the bundle is loaded; otherwise one more attempt is made first. Safe on any thread.
bool ensureAttached() noexcept;

}  // namespace exports
