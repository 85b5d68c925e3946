// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Keeping the process's memory to itself. The program holds the user's password in the clear while
// it signs in and sends requests (and, for a moment, in its environment when started with
// --sign-in-from-env). Marked not dumpable, the process leaves no core dump when it crashes, and
// other processes of the same user (a debugger, anything that reads /proc/PID/mem or
// /proc/PID/environ) can no longer reach into it; only the administrator can. Programs it starts
// are dumpable again: the mark ends at their exec.
#include "Platform/base/Result.h"

namespace shell {

// Marks the process not dumpable (prctl PR_SET_DUMPABLE 0). S_OK once the mark holds; E_FAIL when
// the system refused it.
HRESULT keepMemoryPrivate();

// Whether the process is marked so.
bool memoryIsPrivate();

}  // namespace shell
